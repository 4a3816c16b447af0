#pragma once
// `xlsfile`: the table in the data folder that remembers the last file the table export
// screen exported, in the field `filename` of its one row.
//
// The screen edits that row with buffering: a name typed but not followed by "Continue" is
// dropped when the screen closes. A table with no row yet gets one (buffered too), so that a
// first export is remembered.

#include "data/table_schema.h"

#include <QString>

namespace data {
class Cursor;
}

namespace frame {

data::TableSchema xlsfileSchema();

class RememberedExportFile {
public:
    // `table` is the open `xlsfile`; its buffering becomes row buffering.
    explicit RememberedExportFile(data::Cursor& table);

    // The remembered name, without trailing blanks.
    QString name() const;
    // Puts `name` into the row (buffered). A name wider than the field is refused: throws
    // data::DataError(DoesNotFit).
    void edit(const QString& name);
    // Writes the row to the file. Throws data::DataError when another user changed it meanwhile
    // or its lock cannot be had.
    void commit();

private:
    data::Cursor& table_;
};

} // namespace frame
