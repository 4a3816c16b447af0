#pragma once
// The rows of the history grid: the history rows of the shown road section, one column per
// design column of the grid, on the editable grid over a cursor (forms/cursor_grid_model.h).
// Cells take input only while the screen is editing and are held as pending changes of the
// history table until the screen stores or reverts.

#include "forms/cursor_grid_model.h"

#include <array>

namespace roads {

class RoadHistory;

struct HistoryColumn {
    const char* field;
    const char* caption;
    int width; // design width, device-independent pixels
};

// Column1..Column6 of the grid, in design order.
const std::array<HistoryColumn, 6>& historyColumns();

class RoadHistoryModel : public forms::CursorGridModel {
    Q_OBJECT
public:
    explicit RoadHistoryModel(RoadHistory& history, QObject* parent = nullptr);

    // Reads the shown section's rows again.
    void reload();
    // `rdhist.` and the field of a design column.
    static QString bindingOf(int column);

private:
    RoadHistory& history_;
};

} // namespace roads
