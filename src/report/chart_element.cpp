#include "report/chart_element.h"

#include "report/element_kinds.h"

namespace report {

void registerChartElement(const QString& kind, ChartLookOf look)
{
    ElementKinds::instance().add(kind, [look = std::move(look)](QPainter& painter, const QRectF& rect,
                                                                  const data::Value& value) {
        const ChartData data = ChartData::fromText(value.type() == data::Value::Type::Text ? value.asText() : QString());
        paintChart(painter, rect, data, look ? look(data) : ChartLook{});
    });
}

} // namespace report
