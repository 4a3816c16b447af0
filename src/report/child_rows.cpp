#include "report/child_rows.h"

#include "data/cursor.h"
#include "data/expression.h"
#include "data/workspace.h"
#include "report/report_error.h"

#include <algorithm>

namespace report {

namespace {

const char* typeName(data::Value::Type t)
{
    switch (t) {
    case data::Value::Type::Null: return "nothing";
    case data::Value::Type::Text: return "a text";
    case data::Value::Type::Number: return "a number";
    case data::Value::Type::Date: return "a date";
    case data::Value::Type::Logical: return "true or false";
    case data::Value::Type::DateTime: return "a date and time";
    }
    return "a value";
}

// Keys of one kind compare as the language compares them, texts exactly (trailing blanks
// aside), so that "C1" does not take the children of "C10".
bool before(const data::Value& a, const data::Value& b)
{
    if (a.type() != b.type())
        return int(a.type()) < int(b.type());
    if (a.isNull())
        return false;
    return data::compareValues(a, b, true) < 0;
}

} // namespace

ChildRows::ChildRows(const RelatedBand& band, data::Workspace& workspace, const data::EvalContext& context,
                     const QString& report)
    : band_(band), report_(report)
{
    cursor_ = workspace.find(band.alias);
    if (!cursor_)
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("Report %1: the related table %2 is not open").arg(report, band.alias));
    // Walking the children moves their cursor, which must not be the one the report walks.
    if (cursor_ == context.cursor)
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("Report %1: the related table %2 is the report's own table; open it again under "
                                         "another alias")
                              .arg(report, band.alias));
    guard_ = std::make_unique<CursorPositionGuard>(*cursor_);
    data::EvalContext child = context;
    child.cursor = cursor_;
    try {
        const std::vector<int64_t> records = cursor_->viewRecords();
        filed_.reserve(records.size());
        for (int64_t recno : records) {
            cursor_->go(recno);
            filed_.push_back({band.childKey->evaluate(child), recno});
        }
    } catch (const std::exception& e) {
        throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: related table %2, childKey %3: %4")
                                                       .arg(report, band.alias, band.childKey->text(),
                                                            QString::fromStdString(e.what())));
    }
    std::stable_sort(filed_.begin(), filed_.end(), [](const Filed& a, const Filed& b) { return before(a.key, b.key); });
}

std::vector<int64_t> ChildRows::of(const data::EvalContext& context) const
{
    data::Value key;
    try {
        key = band_.key->evaluate(context);
    } catch (const std::exception& e) {
        throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: related table %2, key %3: %4")
                                                       .arg(report_, band_.alias, band_.key->text(),
                                                            QString::fromStdString(e.what())));
    }
    if (!filed_.empty() && filed_.front().key.type() != key.type() && filed_.back().key.type() != key.type())
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("Report %1: related table %2: key %3 gives %4, childKey %5 gives %6")
                              .arg(report_, band_.alias, band_.key->text(), QLatin1String(typeName(key.type())),
                                   band_.childKey->text(), QLatin1String(typeName(filed_.front().key.type()))));
    const auto [from, to] = std::equal_range(filed_.begin(), filed_.end(), Filed{key, 0},
                                             [](const Filed& a, const Filed& b) { return before(a.key, b.key); });
    std::vector<int64_t> records;
    records.reserve(size_t(to - from));
    for (auto it = from; it != to; ++it)
        records.push_back(it->recno);
    return records;
}

} // namespace report
