#pragma once
// "Create Duplicate Record": a copy of the current road section, memo fields included, appended
// to the road table. The copy gets a section number of its own (never its source's, which
// would make two sections share one key and one set of history rows).

#include "roads/road_numbering.h"

namespace data { class Cursor; }

namespace roads {

struct DuplicateResult {
    bool ok = false;
    int64_t sourceNumber = 0;
    int64_t copyNumber = 0;
    QString message;      // for the status notice when not ok
};

// Copies the current record of `rdmast` (with its pending values) into a new record, numbers
// it and leaves it current. With no current record, or when the copy cannot be numbered, no
// copy is left behind and the position returns to the source.
DuplicateResult duplicateRoadSection(data::Cursor& rdmast, int lockTimeoutMs = 2000);

} // namespace roads
