#pragma once
// How the crash graphs look on the page: bars with their counts against "Crash reports", the
// category axis named by what the chart text's columns are (days of the week, times of day),
// the group as the title, and the ten largest groups as bars across, the largest on top.
// Registered as the layouts' element kind "chart".

#include "report/chart_drawing.h"

namespace crashes {

inline const QString kChartElementKind = QStringLiteral("chart");

report::ChartLook crashChartLook(const report::ChartData& data);

// Adds the element kind to the report engine (once, with the crash records).
void registerCrashChartElement();

} // namespace crashes
