#pragma once
// Top-level screens by id. The application shell's menus and toolbars name screens by id;
// each subsystem registers a factory for the screens it has built (from the application's
// main), and a menu entry whose screen is not registered stays disabled.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace frame {

struct ScreenEntry {
    QString id;        // e.g. "hxroad", "oh1", "filestat"
    QString caption;   // menu caption, e.g. "Road Sections"
    // Creates and shows the screen; the shell passes its main window as parent.
    std::function<void(QWidget* parent)> open;
};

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
