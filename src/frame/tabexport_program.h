#pragma once
// `tabexport`, the export program of the table export screen: writes every record in view of
// a table (in its order, deleted records hidden as the set hides them) to a spreadsheet in the
// folder "xlsfiles" under the current folder, named by `name` ("rdmast" -> xlsfiles/rdmast.xlsx).
// The sheet's first row names the fields; texts lose their trailing blanks, numbers, dates and
// logicals keep their types. An existing file of that name is replaced without asking, and
// only once the new one is complete.

#include <QString>

namespace data {
class Cursor;
}

namespace frame {

// The spreadsheet tabexport writes for `name`.
QString tabexportTarget(const QString& name);

// Returns the file written. The cursor stays on the record it was on. Throws
// report::ReportError when the folder or the file cannot be written or a record cannot be read.
QString tabexport(data::Cursor& table, const QString& name);

} // namespace frame
