#pragma once
// The remembered layouts of the browse grids: for each layout name ("rdmastne", "rdmast",
// "oh1") the columns (order and widths, as the grid's header keeps them) and the window's size
// and place, each opening restoring what the last close left. They are the user's own, kept in
// a settings file of the user's configuration folder, so two clerks sharing a data folder
// keep their own columns. A layout that is missing or cannot be read is no layout: the grid
// opens in its design layout.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <optional>

namespace frame {

struct BrowseLayout {
    QByteArray columns;  // QHeaderView::saveState()
    QRect window;        // frame geometry, screen coordinates
};

class BrowseLayouts {
public:
    // The file the layouts are kept in; the user's configuration folder unless set.
    static QString file();
    // Another file (a test's own folder); an empty path returns to the user's folder.
    static void setFile(const QString& path);

    static std::optional<BrowseLayout> load(const QString& name);
    // False when the file could not be written; the grid then opens in its design layout next time.
    static bool save(const QString& name, const BrowseLayout& layout);
};

} // namespace frame
