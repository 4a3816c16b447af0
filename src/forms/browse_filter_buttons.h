#pragma once
// What the four buttons of a browse/filter dialog do to the table the dialog works on, and
// the write of the table's filter and order to the browse filter store when it closes. The
// dialog works on the entry screen's own cursor, so what it leaves there (filter, order,
// position) is what the entry screen then moves over.

#include "forms/browse_filter_store.h"

#include <QString>

namespace data { class Cursor; struct EvalContext; }

namespace forms {

enum class BrowseButton { NewFilter, Exit, PreviousFilter, ClearFilter };

struct BrowseStep {
    bool openGrid = false;   // a grid follows (every button but Exit)
    QString problem;         // the new condition was refused: no filter is in force
};

// New filter: the filter goes, the order becomes `orderTag`, the condition becomes the
// filter and the first record that passes it is current. Previous filter: nothing changes,
// the grid opens at the current record. Clear filter: the filter goes and the first record in
// the current order is current. Exit: nothing.
BrowseStep applyBrowseButton(data::Cursor& table, BrowseButton button, const QString& orderTag,
                             const QString& condition, const data::EvalContext& context);

// The close of the dialog, by whatever button or the window: the table's filter and order go
// to the store under its proper-case alias when the store's file exists.
BrowseFilterStore::Result storeBrowseFilter(data::Cursor& table, const BrowseFilterStore& store = BrowseFilterStore());

} // namespace forms
