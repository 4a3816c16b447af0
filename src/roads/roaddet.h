#pragma once
// roaddet: the history grid of the road section screen (Roaddet1). Six columns over the
// history rows of the current section; the user can move the columns and change their widths,
// and the grid gives that layout to ROADGRID and takes it back (road_grid_layout.h). Its
// right-click asks the screen for the grid menu.

#include "roads/road_grid_layout.h"

#include <QTableView>

namespace roads {

class RoadDetailGrid : public QTableView {
    Q_OBJECT
public:
    explicit RoadDetailGrid(QWidget* parent = nullptr);

    // Display positions (ColumnOrder, 1..6) and widths of Column1..Column6.
    RoadGridLayout currentLayout() const;
    void applyLayout(const RoadGridLayout& layout);
    static RoadGridLayout designLayout();

    // The binding of the column that holds the focus (`rdhist.` and its field); empty when no
    // cell is current. With the columns moved this is still the column the user sees there.
    QString activeBinding() const;
    // Commits what is being typed in a cell, so that it counts before a lookup or a store.
    void finishEditing();
    // Drops what is being typed in a cell.
    void cancelEditing();

    int64_t currentRecno() const;
    void selectRecno(int64_t recno);

signals:
    void menuRequested(const QPoint& globalPos);
};

} // namespace roads
