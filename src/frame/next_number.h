#pragma once
// The next number of a series (structure numbers, sign numbers, invoice numbers), shared by
// every user of the data folder.
//
// A series lives in a one-record table whose numeric field `lastno` holds the last number
// given. Taking a number reads and rewrites that record under its record lock, so two users
// never get the same number; the lock also guards the creation of the record in a new table.
// A number is never below what the numbered table already holds: the caller passes the highest
// number found there, and the series continues above it (numbers typed by hand or given before
// the series table existed are never handed out again).

#include "dbf/field.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace dbf {
class TableFile;
}

namespace frame {

class NextNumber {
public:
    // `path`: the file-system path of the series table. A missing table is created.
    explicit NextNumber(QString path);

    // Takes the next number: max(last given, floor) + 1. Throws dbf::DbfError (InUse when the
    // record lock could not be had, Io when the table cannot be created or written).
    int64_t take(int64_t floor = 0);

    static dbf::FieldList fields();

private:
    QString path_;
};

// The highest whole number held in `field` of a table, over every record, deleted ones
// included so that their numbers are not reused. Texts count when, trimmed, they are all
// digits. 0 when none, or when the field is missing. Every numbering of the program that
// continues above what a table holds (structure, sign and invoice numbers, road sections)
// scans with this.
int64_t highestNumberIn(dbf::TableFile& table, const QString& field);
// The same for the table at `path` (a file-system path); 0 also when the table is missing or
// cannot be read.
int64_t highestNumberIn(const QString& path, const QString& field);

} // namespace frame
