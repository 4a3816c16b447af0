#pragma once
// The data a report runs over: the records of one cursor, from its first record in its current
// order and filter, inside a set of open tables whose other cursors the layout may read as
// `alias.field`, and the related tables whose record follows each detail row.

#include <QString>
#include <vector>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace report {

// Each detail row's `key` (an expression over the row) is sought in the child cursor's
// active order; a row without a match leaves the child past its end, so its fields print
// blank. Example: { "town", "twp" } with `town` in the order of its tag on `unit`.
struct Relation {
    QString childAlias;
    QString key;
};

struct ReportSource {
    data::Workspace* workspace = nullptr;
    data::Cursor* cursor = nullptr;
    std::vector<Relation> relations;
};

} // namespace report
