#pragma once
// The selection of a crash run: every crash record that is not deleted and meets the criteria
// (crash_criteria.h), copied with all its fields, the notes included, into `WORKFILE`, a
// temporary table of the data folder, in the record order the sort order asks for:
//
//   "Road Name"      roadname, oh1date, reportno, hpreccnt   "Route / Road Name"
//   "Crash Date"     oh1date, roadname, reportno, hpreccnt   "Crash Date"
//   "Township"       unit, roadname, reportno, hpreccnt      "Township"
//   anything else    reportno, oh1date, hpreccnt             "Report Number"
//
// Texts sort in byte order as stored, dates by calendar (the empty date first), the form
// number as a number; records equal on every key keep their order in the table. The report
// number order takes the crash date before the form number, so that two reports sharing a
// number keep their forms together rather than interleaving them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace data {
class Cursor;
class Globals;
} // namespace data

namespace crashes {

class CrashFilter;
class CrashWorkTables;

inline const QString kWorkFileAlias = QStringLiteral("WORKFILE");

// The keys of a sort order and the heading `PRTTITLE` that names it.
QStringList crashSortFields(const QString& sortOrder);
QString crashSortTitle(const QString& sortOrder);

// Records read of all, now and then while the crash table is read.
using SelectionProgress = std::function<void(int64_t done, int64_t total)>;

// Selects the records of `crashes` (its file, whatever the cursor's order, filter and position)
// into `WORKFILE`, made and opened through `tables`, its first row current. Throws
// dbf::DbfError / data::DataError when the table cannot be read or the work table written.
data::Cursor& selectCrashes(data::Cursor& crashes, const CrashFilter& filter, const QString& sortOrder,
                            CrashWorkTables& tables, const SelectionProgress& progress = {});

} // namespace crashes
