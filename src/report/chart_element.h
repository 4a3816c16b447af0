#pragma once
// The chart element of the layouts: an element whose value is a chart text (chart_data.h),
// typically a memo field of the table the layout runs over, drawn as a chart
// (chart_drawing.h) wherever the layout goes: the printer, the preview, a PDF file.

#include "report/chart_drawing.h"

#include <functional>

namespace report {

// How a chart of the kind looks, chosen from its data (axis titles by what the columns are).
using ChartLookOf = std::function<ChartLook(const ChartData&)>;

// Registers the element kind `kind` (a layout element of that "type").
void registerChartElement(const QString& kind, ChartLookOf look);

} // namespace report
