#pragma once
// Charts of a data sheet (chart_data.h) on Qt Charts, for the report pages and the screens:
// bars, stacked bars, lines or a pie; each series a row of the sheet across its columns, or
// each column across the rows; the count on every bar and point, a value axis of whole
// numbers from 0, a title, and a legend where there is more than one series. A sheet with
// nothing in it gives a chart that says so.

#include "report/chart_data.h"

#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

class QChart;
class QPainter;

namespace report {

enum class ChartType { Bars, StackedBars, Lines, Pie };
enum class LegendMode { Automatic, Shown, Hidden };

struct ChartLook {
    ChartType type = ChartType::Bars;
    // Each row a series (the columns the categories), or each column a series. Unset: rows,
    // unless the sheet has one column and several rows (a ranking), whose rows are then the
    // categories of its one series.
    std::optional<bool> seriesFromRows;
    // Unset: the name of the only series (a one-row chart is titled by its row heading).
    std::optional<QString> title;
    QString categoryAxisTitle;
    QString valueAxisTitle;
    LegendMode legend = LegendMode::Automatic; // automatic: shown for more than one series
    bool valueLabels = true;
};

inline const QString kNothingToChart = QStringLiteral("There is nothing to chart.");

// Whether the series of `data` under `look` are its rows.
bool seriesFromRows(const ChartData& data, const ChartLook& look);

// A new chart of `data` (the caller owns it). Fonts are sized for a chart laid out at 96
// pixels to the inch.
std::unique_ptr<QChart> makeChart(const ChartData& data, const ChartLook& look);

// Draws the chart into `rect` of a page or any paint device, its texts at their print size
// whatever the device's resolution. Without a widget application (Qt Charts needs one) the
// rectangle gets a framed note instead of a chart.
void paintChart(QPainter& painter, const QRectF& rect, const ChartData& data, const ChartLook& look);

} // namespace report
