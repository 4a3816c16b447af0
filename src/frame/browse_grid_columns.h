#pragma once
// The columns of a browse grid over an entry screen's table: one per field the screen shows,
// in the table's field order, under the caption the screen gives that field (its label, without
// the colon), as wide as the field's text, in capitals where the screen's field makes typed
// letters capitals. Memo fields stay on the entry screen.

#include "forms/cursor_grid_model.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace data {
class Cursor;
}

namespace forms {
class Screen;
}

namespace frame {

// `readOnly` names the fields shown but never typed into in the grid. A screen that keeps its
// captions in a table of its own gives them by `caption` (empty: the label's text).
std::vector<forms::GridColumn> browseGridColumns(const forms::Screen& screen, const data::Cursor& table,
                                                 const QStringList& readOnly = {},
                                                 const std::function<QString(const QString& field)>& caption = {});

// The screen's own check of each field (Screen::setValidator), for the grid's cell check.
forms::CursorGridModel::CellCheck screenCellCheck(const forms::Screen& screen, const QString& alias);

} // namespace frame
