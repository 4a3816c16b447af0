#include "roads/roaddet_model.h"

#include "roads/road_history.h"

namespace roads {

const std::array<HistoryColumn, 6>& historyColumns()
{
    static const std::array<HistoryColumn, 6> columns = {{
        {"date", "Date", 96},
        {"adt", "Avg. Daily Traffic", 140},
        {"accident", "Crashes", 80},
        {"inspector", "Inspector", 80},
        {"project", "Project", 110},
        {"comments", "Comments", 420},
    }};
    return columns;
}

namespace {

std::vector<forms::GridColumn> gridColumns()
{
    std::vector<forms::GridColumn> out;
    for (const HistoryColumn& c : historyColumns())
        out.push_back({QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width});
    return out;
}

} // namespace

RoadHistoryModel::RoadHistoryModel(RoadHistory& history, QObject* parent)
    : forms::CursorGridModel(history.cursor(), gridColumns(), parent), history_(history)
{
}

QString RoadHistoryModel::bindingOf(int column)
{
    if (column < 0 || column >= int(historyColumns().size()))
        return {};
    return QStringLiteral("rdhist.") + QString::fromLatin1(historyColumns()[size_t(column)].field);
}

void RoadHistoryModel::reload()
{
    setRecords(history_.rows());
}

} // namespace roads
