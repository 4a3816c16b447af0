#pragma once
// Top-level screens by id. The application shell's menus and toolbars name screens by id;
// each subsystem registers a factory for the screens it has built (from the application's
// main), and a menu entry whose screen is not registered stays disabled.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace frame {

// The ids the menus use, one per top-level screen:
//   sysvars (System Variables), filestat (table listing), tabexport (table export),
//   hxroad (road sections), hxtown (townships), rdclass (road classes), rdtype (surface types),
//   selrdmast, seltown, selclass, seltype (their report selections),
//   oh1 (crash entry), impoh1 (crash file import), oh1sel (crash report selection),
//   oh1sel2 (crash graph selection), oh1sum (day-of-week graph).

struct ScreenEntry {
    QString id;        // e.g. "hxroad", "oh1", "filestat"
    QString caption;   // menu caption, e.g. "Road Sections"
    // Creates and shows the screen; the shell passes its main window as parent.
    std::function<void(QWidget* parent)> open;
};

// How a screen opened from the menu stands beside the others. The report selections share
// their criteria and PDF name globals with any other report screen, so they are modal: one
// at a time, released before the next declares them again.
enum class OpenAs { Window, Modal };

// The `open` of an entry: each menu click makes a screen of its own, in its own window, gone
// when it is closed, and brings it to the front.
std::function<void(QWidget* parent)> opener(std::function<QWidget*(QWidget* parent)> make,
                                            OpenAs as = OpenAs::Window);

class ScreenRegistry {
public:
    static ScreenRegistry& instance();
    void add(ScreenEntry entry);          // replaces an entry of the same id
    const ScreenEntry* find(const QString& id) const;
    const std::vector<ScreenEntry>& all() const { return entries_; }

private:
    std::vector<ScreenEntry> entries_;
};

} // namespace frame
