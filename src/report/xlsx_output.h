#pragma once
// The report-to-spreadsheet output: the layout's data, one row per record (from the first
// record, in the current order and filter), one column per field of the layout's detail band
// in column order, headed by the field's caption (or its expression when it has none). Cells
// keep their types: a number is a number, a date a date.

#include "report/layout.h"
#include "report/report_source.h"

#include <QString>

namespace report {

// Writes the spreadsheet to `target` (replaced when it exists) and returns the number of data
// rows. Throws ReportError(Output) when the file cannot be written and ReportError(Data)
// when the data cannot be read.
int64_t writeLayoutXlsx(const Layout& layout, const ReportSource& source, const QString& target);

} // namespace report
