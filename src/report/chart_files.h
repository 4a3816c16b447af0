#pragma once
// A chart on its own (not on a layout's page) to a PDF file, a PNG picture or a printer:
// one landscape page or picture with the chart filling it inside a margin.

#include "report/chart_drawing.h"

class QPrinter;

namespace report {

// Each writes to a temporary file beside `path` and renames it over, so a failure leaves no
// half-written file and an earlier file of the name untouched; throws ReportError saying why.
void writeChartPdf(const QString& path, const ChartData& data, const ChartLook& look, const QString& creator = {});
void writeChartPng(const QString& path, const ChartData& data, const ChartLook& look);
// Prints on a printer the caller has set up (through the printer dialog).
void printChart(QPrinter& printer, const ChartData& data, const ChartLook& look);

} // namespace report
