#pragma once
// One run of the crash graph selection, without its screen: the selection into `WORKFILE`,
// the summary groups into `RPTFILE` for every graph type, the chart records into `GRAPHFIL`
// (crash_chart_records.h), the graph layout "oh1sumg" over them, then the graph title into
// `rpttitle` and the selection-criteria layout "oh1sel" over the same table, both to the same
// destination; at the end, however the run ended, every temporary table it made is removed.
// The top five is never counted (its globals keep their blank values) and `TOTACC` stays 0.

#include "crashes/crash_report_run.h"

namespace crashes {

inline const QString kGraphTitleVariable = QStringLiteral("grphtitle");
inline const QString kGraphTitleDefault = QStringLiteral("OH-1 Graph");
inline constexpr int kGraphTitleWidth = 60;
inline const QString kGraphLayout = QStringLiteral("oh1sumg");

// The same as a report run's, the chosen layout being the graph layout.
using CrashGraphRunResult = CrashReportRunResult;

// Runs over `oh1` of `workspace` (and the summary layout table `oh1sum` when it is open) with
// the criteria, graph type and graph title its globals hold. Nothing escapes: a table that
// cannot be read or written ends the run with `error` set, after the clean-up.
CrashGraphRunResult runCrashGraph(data::Workspace& workspace, const CrashReportOutput& output,
                                  const std::function<void(int64_t done, int64_t total)>& progress = {});

} // namespace crashes
