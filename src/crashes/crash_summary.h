#pragma once
// What a crash run counts from `WORKFILE`.
//
// Summary groups: one group per road, day, township or report (after the sort order), keyed by
// `sortby`:
//   "Road Name"      route + "-" + roadname when the route is not blank, else roadname
//   "Crash Date"     the crash date as YYYYMMDD (blank without a date)
//   "Township"       unit
//   anything else    reportno + the crash date as YYYYMMDD
// Control characters in the key become blanks, so no heading prints them.
// The rows are walked by report number and crash date; a row starts a report when it is the
// first or its number or date differs from the row before. The first row of a group counts
// one report (`acount`) whether or not it starts one; later rows add one when they start a
// report. A report start also counts hit-skip, severity, weekday and time of day; every row
// counts its two units by type and alcohol/drugs. The groups are written in the order they
// were made to `SUMFILE` (the structure of the summary layout table `oh1sum`) and sorted into
// `RPTFILE`, most reports first, then by key.
//
// Report totals (the listings and the detail report): `TOTACC` is the number of crash
// reports met, a report being a distinct report number and crash date wherever its forms
// stand in the selection's order, and `TVEHPED` adds the units (`veped`) of each report's
// first row met.

#include "data/table_schema.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace data {
class Cursor;
}

namespace crashes {

class CrashWorkTables;

inline const QString kSummaryAlias = QStringLiteral("SUMFILE");
inline const QString kSummaryReportAlias = QStringLiteral("RPTFILE");

// The summary layout table `oh1sum`, never written itself: `sortby` C(40), `acount`, `route`,
// `roadname` and the counters.
data::TableSchema summarySchema();

// The counters of a group, in the order of kSummaryCounters.
enum SummaryCounter {
    Hits, Hitu, Incnt, Picnt, Pdcnt,
    Su, Mo, Tu, We, Th, Fr, Sa,
    Am0300, Am0600, Am0900, Pm1200, Pm1500, Pm1800, Pm2100, Am2400,
    Vepednum, Pednum, Othnum, Cvcnt, Duicnt, Drgcnt,
    CounterCount
};
// The field names of the counters ("hits", ..., "drgcnt").
const std::array<const char*, CounterCount>& summaryCounterFields();

struct SummaryGroup {
    QString sortby;   // 40 characters
    int64_t acount = 0;
    QString route;
    QString roadname;
    std::array<int64_t, CounterCount> counts{};
};

// The time-of-day counter of a crash time ("0300" -> Am0300, "0301" -> Am0600, blank -> Am0300).
SummaryCounter timeBucket(const QByteArray& time);

// The groups of `work` (every row, in its record order), sorted as `RPTFILE` holds them.
std::vector<SummaryGroup> countSummary(data::Cursor& work, const QString& sortOrder);

// Counts the groups of `WORKFILE` into `SUMFILE` with the fields of `structure` (the open
// summary layout table's, or summarySchema()'s) and sorts them into `RPTFILE`, which is opened
// exclusively at its first row and returned. `SUMFILE` is closed.
data::Cursor& writeSummary(data::Cursor& work, const QString& sortOrder, const dbf::FieldList& structure,
                           CrashWorkTables& tables);

struct ReportTotals {
    int64_t reports = 0; // TOTACC
    int64_t units = 0;   // TVEHPED
};
ReportTotals countReportTotals(data::Cursor& work);

} // namespace crashes
