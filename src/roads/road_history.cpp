#include "roads/road_history.h"

#include "roads/value_helpers.h"

#include "data/cursor.h"

namespace roads {

namespace {
const QString kRecnum = QStringLiteral("recnum");
const QString kDate = QStringLiteral("date");
} // namespace

RoadHistory::RoadHistory(data::Cursor& rdhist)
    : rdhist_(rdhist), recnumField_(rdhist.fieldIndex(kRecnum))
{
}

void RoadHistory::showSection(int64_t recnum)
{
    section_ = recnum;
    const int field = recnumField_;
    rdhist_.setFilter([recnum, field](data::Cursor& c) { return wholeNumber(c.value(field)) == recnum; },
                      QStringLiteral("recnum = %1").arg(recnum));
    rdhist_.goTop();
}

std::vector<int64_t> RoadHistory::rows()
{
    if (section_ == 0) return {};
    return rdhist_.viewRecords();
}

bool RoadHistory::belongsToSection(int64_t recno)
{
    if (section_ == 0) return false;
    for (int64_t r : rdhist_.viewRecords())
        if (r == recno) return true;
    return false;
}

std::optional<int64_t> RoadHistory::firstRow()
{
    auto all = rows();
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::optional<int64_t> RoadHistory::addRow(const QDate& workingDate)
{
    if (section_ == 0) return std::nullopt;
    rdhist_.appendBlank();
    rdhist_.setValue(kRecnum, data::Value::number(section_));
    rdhist_.setValue(kDate, data::Value::date(workingDate));
    return rdhist_.recno();
}

bool RoadHistory::removeRow(int64_t recno)
{
    if (!belongsToSection(recno) || !rdhist_.go(recno)) return false;
    rdhist_.deleteRecord();
    return true;
}

std::optional<int64_t> RoadHistory::duplicateRow(int64_t recno)
{
    if (!belongsToSection(recno) || !rdhist_.go(recno)) return std::nullopt;
    const int fieldCount = int(rdhist_.fields().size());
    std::vector<data::Value> values;
    values.reserve(fieldCount);
    for (int i = 0; i < fieldCount; ++i) values.push_back(rdhist_.value(i));
    rdhist_.appendBlank();
    for (int i = 0; i < fieldCount; ++i) rdhist_.setValue(i, values[i]);
    return rdhist_.recno();
}

} // namespace roads
