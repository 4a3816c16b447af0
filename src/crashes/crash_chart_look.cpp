#include "crashes/crash_chart_look.h"

#include "report/chart_element.h"

namespace crashes {

report::ChartLook crashChartLook(const report::ChartData& data)
{
    report::ChartLook look;
    look.type = report::ChartType::Bars;
    look.valueAxisTitle = QStringLiteral("Crash reports");
    const QString first = data.columns.isEmpty() ? QString() : data.columns.first();
    if (first == QLatin1String("SU"))
        look.categoryAxisTitle = QStringLiteral("Day of week");
    else if (first == QLatin1String("0000-0300"))
        look.categoryAxisTitle = QStringLiteral("Time of day");
    return look;
}

void registerCrashChartElement()
{
    report::registerChartElement(kChartElementKind, crashChartLook);
}

} // namespace crashes
