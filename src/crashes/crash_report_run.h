#pragma once
// One run of the crash report selection, without its screen: the selection into `WORKFILE`,
// the top five when `topfive` is "Yes", the summary groups into `RPTFILE` for the two summary
// types or the report totals for the others, the chosen layout and then always the
// selection-criteria layout "oh1sel" over the same table, and at the end, however the run
// ended, the removal of every temporary table it made.
//
// While the layouts print, the globals hold `PRTTITLE`, `TOTACC`, `TVEHPED` and the top five
// beside the criteria; the run declares them at its start and releases them at its end.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace crashes {

inline const QString kTopFiveVariable = QStringLiteral("topfive");
inline const QString kSortTitleVariable = QStringLiteral("PRTTITLE");
inline const QString kReportCountVariable = QStringLiteral("TOTACC");
inline const QString kUnitCountVariable = QStringLiteral("TVEHPED");
inline const QString kCriteriaLayout = QStringLiteral("Oh1sel");

// "Listing 1" (the default), "Listing 2", "Detail", "Summary", "Summary-Day Of Week".
const QStringList& crashReportTypes();
// "oh1rpta", "oh1rptb", "oh1deta", "oh1sumb", and "oh1suma" for any other type.
QString crashReportLayout(const QString& type);
// The two summary types, compared exactly.
bool isSummaryType(const QString& type);

struct CrashReportRunResult {
    bool reportProduced = false;   // the chosen layout
    bool criteriaProduced = false; // the selection-criteria layout
    QString error;                 // why the run stopped before its layouts, empty when it did not
};

// Prints `layout` over `data` to the run's destination; returns whether it was produced
// (a failure has been told to the user). `criteriaPage` marks the selection-criteria layout.
using CrashReportOutput = std::function<bool(const QString& layout, data::Cursor& data, bool criteriaPage)>;

// Runs over the tables `oh1` and `oh1opt` of `workspace` (and the summary layout table
// `oh1sum` when it is open) with the criteria its globals hold. The temporaries are made in
// the crash table's folder. Nothing escapes: a table that cannot be read or written ends the
// run with `error` set, after the clean-up.
// `progress` hears how far the reading of the crash table has come.
CrashReportRunResult runCrashReport(data::Workspace& workspace, const CrashReportOutput& output,
                                    const std::function<void(int64_t done, int64_t total)>& progress = {});

} // namespace crashes
