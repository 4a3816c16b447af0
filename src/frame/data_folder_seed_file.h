#pragma once
// Seed files: the rows a shipped code table starts with. A seed file is UTF-8 text with one
// row per line and tab-separated cells; its first line names the columns (field names,
// case ignored), the other lines hold the rows. Inside a cell "\n" stands for a line break,
// "\t" for a tab and "\\" for a backslash (memo texts span lines). Cells convert by the type
// of their field: text and memo as they stand, numbers plainly ("12.50"), dates YYYYMMDD or
// YYYY-MM-DD, logicals T/F/Y/N; an empty cell leaves the field blank. Empty lines are skipped.

#include "data/value.h"
#include "dbf/field.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace frame {

class SeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SeedRows {
    QStringList columns;
    std::vector<QStringList> rows;   // cells already unescaped, as many as there are columns
    std::vector<int> lines;          // the file line of each row, for messages
};

// Throws SeedError naming the file and line for a file that cannot be read, a row with the
// wrong number of cells or a broken escape.
SeedRows readSeedFile(const QString& path);

// One converted row: (field index, value) for every non-empty cell.
using SeedRecord = std::vector<std::pair<int, data::Value>>;
// Converts every row against `fields`. Throws SeedError for a column that names no field or a
// cell that its field's type cannot take. `source` names the file in messages.
std::vector<SeedRecord> convertSeedRows(const SeedRows& seed, const dbf::FieldList& fields, const QString& source);

} // namespace frame
