#pragma once
// Upkeep of the tables' structural indexes for the office: which tables of the data folder
// have one, a check of every tag against its table (the first difference is told) and a
// rebuild of one tag or of the whole index from the table, which needs the table to itself.
// Each returns the sentence the user is shown.

#include <QString>
#include <QStringList>
#include <vector>

namespace frame {

struct IndexedTable {
    QString name;     // the table's file name without extension, lower case
    QString path;     // file-system path of the table
    QStringList tags; // in the index's order
};

// Tables of `folder` that have a structural index (.cdx) beside them, by name.
std::vector<IndexedTable> indexedTables(const QString& folder);

struct IndexOutcome {
    bool ok = false;
    QString message;
};

// Compares every tag with the table's records.
IndexOutcome checkTableIndex(const QString& tablePath);
// Rebuilds `tag` (empty: the whole index) from the records; the table is opened exclusively.
IndexOutcome rebuildTableIndex(const QString& tablePath, const QString& tag = {});

} // namespace frame
