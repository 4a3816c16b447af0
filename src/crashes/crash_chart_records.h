#pragma once
// The chart records of a crash graph run: from the sorted summary groups of `RPTFILE`, the
// chart table `GRAPHFIL`, one record per chart with its key `sortby` (C 40) and its chart
// text in the memo field `olegraph`, which the report engine's chart element draws.
//
// A chart text is the chart's data sheet, tab-separated:
//   - every line ends with CR LF, the last one too; cells are parted by one tab and no line
//     ends with a tab;
//   - the heading line is a single blank, then a tab and each column heading;
//   - each data line is a row heading (a group's `sortby` as stored, 40 characters with its
//     trailing blanks, control characters as blanks) and a tab and each value, a count in
//     plain decimal digits.
//
// "Summary-Time Of Day"          one chart per group, columns 0000-0300 ... 1801-2400
//                                (the last one adds the two buckets after 1800)
// "Summary-Top 10 Crash Count"   one chart for the run, key 40 blanks, one column headed with
//                                the type's text, a line per group for the first ten groups
// any other type (day of week)   one chart per group, columns SU MO TU WE TH FR SA
//
// Charts follow the order of `RPTFILE`: most crash reports first, equal counts by key.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "dbf/field.h"

namespace data {
class Cursor;
}
namespace dbf {
class TableFile;
}

namespace crashes {

class CrashWorkTables;

inline const QString kChartAlias = QStringLiteral("GRAPHFIL");
inline const QString kGraphDayOfWeek = QStringLiteral("Summary-Day Of Week");
inline const QString kGraphTimeOfDay = QStringLiteral("Summary-Time Of Day");
inline const QString kGraphTopTen = QStringLiteral("Summary-Top 10 Crash Count");

// The graph types in the order the graph screen lists them, the day of week first.
const QStringList& crashGraphTypes();

enum class CrashChartKind { DayOfWeek, TimeOfDay, TopTen };
// Compared exactly; anything but the time-of-day and top-ten texts charts the day of week.
CrashChartKind crashChartKind(const QString& graphType);

// `sortby` C(40) and the chart text memo `olegraph`.
dbf::FieldList chartTableFields();

struct CrashChart {
    QByteArray sortby; // 40 bytes as the key was stored
    QByteArray text;   // the chart text, in the tables' code page
};

// The charts of the summary groups of `report` (read in record order, deleted rows skipped).
std::vector<CrashChart> crashCharts(dbf::TableFile& report, const QString& graphType);

// Writes the charts of `report` into `GRAPHFIL`, made through `tables`, and opens it at its
// first record.
data::Cursor& writeCrashCharts(data::Cursor& report, const QString& graphType, CrashWorkTables& tables);

} // namespace crashes
