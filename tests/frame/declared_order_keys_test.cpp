// Every order the program declares, over awkward values in its table's own fields (Windows-1252
// letters, blanks, empty dates, negative and widest numbers): the byte keys the orders sort on
// compare as the language's comparison of the key values does, and the cursor walks each order
// as a sort by that comparison (kept here as the reference) would.

#include "app/subsystems.h"
#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/field_value.h"
#include "data/order_index.h"
#include "data/order_key.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using data::Value;

// Eighteen texts, as many as the test writes records, so a character field meets each of them
// once. They mix case, accents, leading and inner blanks and the empty text.
const char* const kTexts[] = {"Škoda", "škoda", "", "Ábel", "ábel", "  lead", "a b", "ab", "Œuvre", "œuvre",
                              "žaba", "Zeta", "é", "É", "ÿ", "Ÿ", "ß", "zz"};

Value numberFor(const dbf::FieldDef& f, int i)
{
    // Zero, small values of both signs and the widest value of both signs the field holds.
    const int whole = std::min(18, f.length - (f.decimals > 0 ? f.decimals + 1 : 0) - 1);
    // The widest value is a run of nines over the whole and decimal places, at most 18 so that
    // int64_t cannot overflow. A field of length 8 with 2 decimals gives up 3 places to decimals
    // and point and 1 to the sign, so whole is 4, widest is 999999 and the value is 9999.99.
    int64_t widest = 0;
    for (int k = 0; k < whole + f.decimals && k < 18; ++k)
        widest = widest * 10 + 9;
    const int64_t units[] = {0, 1, -1, widest, -widest, 5, -5, widest / 2, -(widest / 3)};
    const int scale = f.type == dbf::FieldType::Integer ? 0 : std::min(f.decimals, 18);
    // Nine values over eighteen records: each comes up twice, which gives the orders equal keys to
    // place.
    int64_t u = units[size_t(i) % std::size(units)];
    if (f.type == dbf::FieldType::Integer)
        u = std::clamp<int64_t>(u, -2147483647, 2147483647);
    return Value::number(dbf::Decimal::fromUnits(u, scale));
}

Value valueFor(const dbf::FieldDef& f, int i)
{
    switch (f.type) {
    // Cut to the field's length; in a narrow field different texts can become equal, which adds
    // ties.
    case dbf::FieldType::Character: return Value::text(QString::fromUtf8(kTexts[size_t(i) % std::size(kTexts)]).left(f.length));
    case dbf::FieldType::Date: {
        const QDate dates[] = {QDate(), QDate(2000, 2, 29), QDate(1999, 12, 31), QDate(1, 1, 1), QDate(2024, 1, 1)};
        return Value::date(dates[size_t(i) % std::size(dates)]);
    }
    case dbf::FieldType::Logical: return Value::logical(i % 3 == 0);
    // A null Value tells the caller to leave the field as appendBlank made it.
    default: return dbf::holdsNumber(f.type) ? numberFor(f, i) : Value();
    }
}

// Only the direction of a comparison counts here, so results are reduced to -1, 0 or 1 before they
// are matched.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(DeclaredOrderKeys, EveryOrderSortsAsTheKeyValuesCompare)
{
    auto& catalog = data::TableCatalog::instance();
    catalog.clear();
    app::registerSubsystems();
    QTemporaryDir dir;
    size_t orders = 0;
    for (const data::TableSchema& schema : catalog.all()) {
        if (schema.orders.empty())
            continue;
        SCOPED_TRACE(schema.name.toStdString());
        const QString path = QDir(dir.path()).filePath(schema.name + QStringLiteral(".dbf"));
        dbf::TableFile::create(path.toStdString(), schema.fields);
        data::Cursor c(schema.name, path, &schema);
        constexpr int kRecords = 18;
        for (int i = 0; i < kRecords; ++i) {
            c.appendBlank();
            for (size_t f = 0; f < c.fields().size(); ++f) {
                const dbf::FieldDef& def = c.fields()[f];
                if (data::fieldvalue::isMemo(def))
                    continue;
                // Adding the field number shifts the cycle, so neighbouring fields of one record
                // stand at different places in it.
                const Value v = valueFor(def, i + int(f));
                if (!v.isNull())
                    c.setValue(int(f), v, true);
            }
        }
        for (const data::OrderDef& def : schema.orders) {
            SCOPED_TRACE(def.key.toStdString());
            if (!def.forCondition.trimmed().isEmpty())
                continue; // none is declared; the data layer's tests cover conditions
            const data::OrderKey key(def, c.fields(), c.file().codePage());
            std::vector<std::pair<Value, int64_t>> values;
            std::vector<std::string> bytes;
            for (int64_t r = 1; r <= kRecords; ++r) {
                c.go(r);
                data::EvalContext ctx;
                ctx.cursor = &c;
                values.emplace_back(key.expression()->evaluate(ctx), r);
                const QByteArray record = c.file().readRecord(uint32_t(r));
                std::string k;
                // The key is built straight from the record's bytes where appendDirect can do it,
                // otherwise from the evaluated value. Either way it must compare as the values do.
                if (!key.appendDirect(k, record.constData()))
                    key.appendValue(k, values.back().first);
                bytes.push_back(k);
            }
            // Pairs are tried in both directions and against themselves, so equal keys and
            // reversed results are checked too. Descending plays no part here; it is applied in
            // the sort below.
            for (size_t i = 0; i < values.size(); ++i)
                for (size_t j = 0; j < values.size(); ++j)
                    ASSERT_EQ(sign(data::KeyList::compareBytes(bytes[i], bytes[j])),
                              sign(data::compareValues(values[i].first, values[j].first, true)))
                        << values[i].first.toDisplayString().toStdString() << " / "
                        << values[j].first.toDisplayString().toStdString();
            // Stability keeps records with equal keys in record number order, in descending orders
            // too, since negating 0 changes nothing.
            std::stable_sort(values.begin(), values.end(), [&def](const auto& a, const auto& b) {
                int cmp = data::compareValues(a.first, b.first, true);
                if (def.descending)
                    cmp = -cmp;
                return cmp < 0;
            });
            std::vector<int64_t> expected;
            for (const auto& [v, r] : values)
                expected.push_back(r);
            c.setOrder(def.tag);
            EXPECT_EQ(c.viewRecords(), expected);
            c.setOrder(QString());
            ++orders;
        }
    }
    catalog.clear();
    // Fails if registration yields too few orders, when the loops above would pass with little
    // checked.
    EXPECT_GT(orders, 50u);
}

} // namespace
