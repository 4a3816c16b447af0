#pragma once
// Top-level screens by id, with their menu groups. Each subsystem folder declares, in its one
// registration, its menu group and an entry for every screen it offers, with the caption the
// menus, the start form and the screen's notices use; an entry whose screen is not built yet
// has no `open` and stays disabled in the menus.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace frame {

struct ScreenEntry {
    QString id;        // e.g. "hxroad", "oh1", "filestat"
    QString caption;   // menu caption, e.g. "Road Sections"
    // Creates and shows the screen; the shell passes its main window as parent. Empty: the
    // screen is not built yet.
    std::function<void(QWidget* parent)> open;
    QString group;     // key of the menu group the entry is listed in
    bool toolbar = false; // also on the standard toolbar, for every day's work
    // A report, graph or listing: offered by the report picker; every other screen by the
    // new/open dialog.
    bool report = false;
    // The help topic F1 shows on the screen; 0: its group's.
    int helpTopic = 0;
};

// A menu of the main window and its box on the start form.
struct MenuGroup {
    QString key;        // e.g. "roads"
    QString menuTitle;  // with its access-key marker, e.g. "&Roads"
    QString heading;    // on the start form, e.g. "Road Network"
    int place = 0;      // menus stand left to right by place
    int helpTopic = 0;  // the help topic of its screens; 0: the first topic
};

// How a screen opened from the menu stands beside the others. The report selections share
// their criteria and PDF name globals with any other report screen, so they are modal: one
// at a time, released before the next declares them again.
enum class OpenAs { Window, Modal };

// The `open` of an entry: the first click makes the screen, in a window of its own, gone when
// it is closed; while it is open, every click (menu, toolbar, start form) brings that window
// to the front.
std::function<void(QWidget* parent)> opener(std::function<QWidget*(QWidget* parent)> make,
                                            OpenAs as = OpenAs::Window);

class ScreenRegistry {
public:
    static ScreenRegistry& instance();
    // Replaces an entry of the same id. A later entry that names no group or caption keeps the
    // earlier one's place in the menus (toolbar, report picker and help topic included) and its caption,
    // so a screen built later only adds its `open`.
    void add(ScreenEntry entry);
    void addGroup(MenuGroup group);        // replaces a group of the same key

    // Opens a registered screen as its menu entry does; false when it is unknown or not built.
    // The window the entry makes carries the id (screenIdOf), so its help topic is known.
    bool open(const QString& id, QWidget* parent);
    // The id of the screen being opened by open(), for the opener that makes its window.
    const QString& openingId() const { return opening_; }
    // The help topic of a screen: its own, else its group's, else the first.
    int helpTopicOf(const QString& id) const;

    // The entry of a screen that can be opened; nullptr when the id is unknown or not built.
    const ScreenEntry* find(const QString& id) const;
    // Any entry of the id, built or not.
    const ScreenEntry* entry(const QString& id) const;
    const std::vector<ScreenEntry>& all() const { return entries_; }
    // Groups by place, each with its entries in the order they were declared.
    const std::vector<MenuGroup>& groups() const { return groups_; }

private:
    std::vector<ScreenEntry> entries_;
    std::vector<MenuGroup> groups_;
    QString opening_;
};

// The registry id of the screen `widget` is part of: of its window, or of the window it was
// opened over (a pick-list over a screen); empty when none.
QString screenIdOf(const QWidget* widget);

} // namespace frame
