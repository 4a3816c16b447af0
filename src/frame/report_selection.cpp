#include "frame/report_selection.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/workspace.h"
#include "dbf/codepage.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace frame {

int compareShorter(const QString& a, const QString& b)
{
    // In the bytes the tables hold, not in Unicode order: the two differ for the letters and
    // marks of 0x80-0x9F ("Š" is 0x8A, below "É" at 0xC9, but U+0160 lies above U+00C9).
    const dbf::CodePage& cp = dbf::CodePage::windows1252();
    const QByteArray x = cp.encode(a);
    const QByteArray y = cp.encode(b);
    const qsizetype n = std::min(x.size(), y.size());
    const int c = n == 0 ? 0 : std::memcmp(x.constData(), y.constData(), size_t(n));
    return (c > 0) - (c < 0);
}

bool textInRange(const QString& value, const QString& lower, const QString& upper)
{
    return compareShorter(lower, value) <= 0 && compareShorter(value, upper) <= 0;
}

bool dateInRange(const QDate& value, const QDate& lower, const QDate& upper)
{
    // The empty date lies below every date, so an empty lower bound admits everything and an
    // empty upper bound only records without a date.
    auto key = [](const QDate& d) { return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min(); };
    return key(lower) <= key(value) && key(value) <= key(upper);
}

namespace {

QString textValue(const data::Value& v)
{
    return v.type() == data::Value::Type::Text ? v.asText() : QString();
}

QDate dateValue(const data::Value& v)
{
    return v.type() == data::Value::Type::Date ? v.asDate() : QDate();
}

int fieldOrThrow(data::Cursor& c, const QString& field)
{
    const int i = c.fieldIndex(field);
    if (i < 0)
        throw data::DataError(data::DataError::Kind::UnknownName,
                              QStringLiteral("%1 has no field %2").arg(c.alias(), field).toStdString());
    return i;
}

int compareValuesForOrder(const data::Value& a, const data::Value& b)
{
    using T = data::Value::Type;
    if (a.type() == T::Text && b.type() == T::Text) {
        // Byte order of the code page, as the ranges compare.
        const dbf::CodePage& cp = dbf::CodePage::windows1252();
        const int c = cp.encode(a.asText().toUpper()).compare(cp.encode(b.asText().toUpper()));
        return (c > 0) - (c < 0);
    }
    if (a.type() == T::Number && b.type() == T::Number)
        return a.asNumber() < b.asNumber() ? -1 : (b.asNumber() < a.asNumber() ? 1 : 0);
    if (a.type() == T::Date && b.type() == T::Date) {
        const qint64 x = a.asDate().isValid() ? a.asDate().toJulianDay() : std::numeric_limits<qint64>::min();
        const qint64 y = b.asDate().isValid() ? b.asDate().toJulianDay() : std::numeric_limits<qint64>::min();
        return (x > y) - (x < y);
    }
    return 0;
}

} // namespace

std::vector<int64_t> selectRecords(data::Cursor& source, const std::vector<TextCriterion>& texts,
                                   const std::vector<DateCriterion>& dates, const SortKeys& keys)
{
    std::vector<std::pair<int, const TextCriterion*>> textFields;
    for (const TextCriterion& t : texts)
        textFields.emplace_back(fieldOrThrow(source, t.field), &t);
    std::vector<std::pair<int, const DateCriterion*>> dateFields;
    for (const DateCriterion& d : dates)
        dateFields.emplace_back(fieldOrThrow(source, d.field), &d);
    std::vector<int> keyFields;
    for (const QString& k : keys)
        keyFields.push_back(fieldOrThrow(source, k));

    struct Row {
        int64_t recno;
        std::vector<data::Value> keys;
    };
    std::vector<Row> rows;
    const int64_t was = source.eof() ? -1 : source.recno();
    for (const int64_t recno : std::vector<int64_t>(source.viewRecords())) {
        if (!source.go(recno))
            continue;
        bool take = true;
        for (const auto& [index, t] : textFields) {
            const QString value = textValue(source.value(index)).toUpper();
            const QString lower = t->capitaliseBounds ? t->lower.toUpper() : t->lower;
            const QString upper = t->capitaliseBounds ? t->upper.toUpper() : t->upper;
            if (!textInRange(value, lower, upper)) {
                take = false;
                break;
            }
        }
        for (const auto& [index, d] : dateFields) {
            if (!take)
                break;
            take = dateInRange(dateValue(source.value(index)), d->lower, d->upper);
        }
        if (!take)
            continue;
        Row row{recno, {}};
        for (int k : keyFields)
            row.keys.push_back(source.value(k));
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        for (size_t i = 0; i < a.keys.size(); ++i) {
            const int c = compareValuesForOrder(a.keys[i], b.keys[i]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    if (was > 0)
        source.go(was);
    else
        source.goBottom(), source.skip(1);

    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(r.recno);
    return out;
}

SelectionResult::SelectionResult(data::Workspace& workspace) : workspace_(workspace) {}

SelectionResult::~SelectionResult()
{
    clear();
}

void SelectionResult::clear()
{
    if (workspace_.isOpen(kAlias))
        workspace_.close(kAlias);
    table_.reset();
}

data::Cursor* SelectionResult::cursor() const
{
    return table_ ? workspace_.find(kAlias) : nullptr;
}

data::Cursor& SelectionResult::fill(data::Cursor& source, const std::vector<int64_t>& records)
{
    clear();
    const QString folder = QFileInfo(source.path()).absolutePath();
    table_ = std::make_unique<data::TempTable>(folder, source.fields());
    data::Cursor& out = workspace_.openPath(kAlias, table_->path());
    out.setBuffering(data::Buffering::Row);
    const int fields = int(source.fields().size());
    const int64_t was = source.eof() ? -1 : source.recno();
    for (const int64_t recno : records) {
        if (!source.go(recno))
            continue;
        out.appendBlank();
        for (int i = 0; i < fields; ++i)
            out.setValue(i, source.value(i));
        out.commit();
    }
    if (was > 0)
        source.go(was);
    out.goTop();
    return out;
}

} // namespace frame
