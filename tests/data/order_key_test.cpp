// Order keys as byte strings: for every shape of key the program's orders use, and for keys
// that must be evaluated, memcmp on the key bytes orders records exactly as the language's
// comparison of the key values does (kept here as the reference), on awkward values; the
// cursor's orders and seeks give the records the reference gives.

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/order_index.h"
#include "data/order_key.h"
#include "data/table_schema.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using data::Cursor;
using data::Value;
using namespace testdata;

namespace {

// The comparison orders were built on: the values compared by the language's rules (texts
// padded, exact), ties in record order.
std::vector<int64_t> referenceOrder(const std::vector<std::pair<Value, int64_t>>& keys, bool descending)
{
    std::vector<std::pair<Value, int64_t>> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), [descending](const auto& a, const auto& b) {
        int c = data::compareValues(a.first, b.first, true);
        if (descending)
            c = -c;
        return c != 0 ? c < 0 : a.second < b.second;
    });
    std::vector<int64_t> out;
    for (const auto& [v, r] : sorted)
        out.push_back(r);
    return out;
}

int sign(int v) { return (v > 0) - (v < 0); }

class OrderKeys : public TableFixture {
protected:
    QString path;
    std::unique_ptr<Cursor> cursor;

    void SetUp() override
    {
        path = create(QStringLiteral("awkward.dbf"),
                      {dbf::FieldDef::character("NAME", 10), dbf::FieldDef::character("CODE", 3),
                       dbf::FieldDef::numeric("QTY", 3), dbf::FieldDef::numeric("SMALL", 8, 2),
                       dbf::FieldDef::numeric("BIG", 20), dbf::FieldDef::numeric("WIDE", 20, 4),
                       dbf::FieldDef::date("BUILT"), dbf::FieldDef::logical("FLAG")});
        cursor = std::make_unique<Cursor>(QStringLiteral("awk"), path, nullptr);
        struct Row {
            const char* name;
            const char* code;
            int qty;
            int64_t small;    // hundredths
            int64_t big;
            int64_t wide;     // ten-thousandths
            QDate built;
            bool flag;
        };
        const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
        const Row rows[] = {
            {"Škoda", "b", 5, -150, max, max, QDate(2000, 2, 29), true},
            {"škoda", "a", -5, 150, min, -999999999999999999, QDate(), false},
            {"Ábel", "", 0, 0, 0, 0, QDate(1999, 12, 31), true},
            {"ábel", "ÿ", 99, -1, -1, -1, QDate(1, 1, 1), false},
            {"", "", 0, 0, 0, 0, QDate(), false},
            {"   x", "Ÿ", 999, 99999, 999999999999999999, 99999999999999, QDate(9999, 12, 31), true},
            {"a b", "ß", -99, -99999, -999999999999999999, -99999999999999, QDate(2024, 1, 1), false},
            {"ab", "µ", 1, 1, 1, 1, QDate(2024, 1, 2), true},
            {"a\tb", "€", 12, 5, max - 1, 10000, QDate(1900, 3, 1), false},
            {"Œuvre", "œ", 7, -5, min + 1, -10000, QDate(1900, 2, 28), true},
            {"œuvre", "Ž", 7, 5, 10, 5, QDate(2000, 2, 29), false},
            {"žaba", "ž", 100, 250, -10, -5, QDate(2000, 3, 1), true},
            {"Zeta", "É", -10, -250, 100, 123456789, QDate(1999, 12, 31), false},
            {"éclair", "é", 3, 0, 0, 0, QDate(), true},
            {"ÉCLAIR", "A", 3, 333, 7, 7, QDate(2010, 10, 10), false},
            {"zz", "a\x01", 4, -333, -7, -7, QDate(2010, 10, 10), true},
        };
        for (const Row& r : rows) {
            cursor->appendBlank();
            cursor->setValue(QStringLiteral("name"), text(r.name));
            cursor->setValue(QStringLiteral("code"), text(r.code));
            cursor->setValue(QStringLiteral("qty"), num(r.qty));
            cursor->setValue(QStringLiteral("small"), num(r.small, 2));
            cursor->setValue(QStringLiteral("big"), num(r.big));
            cursor->setValue(QStringLiteral("wide"), num(r.wide, 4));
            cursor->setValue(QStringLiteral("built"), Value::date(r.built));
            cursor->setValue(QStringLiteral("flag"), Value::logical(r.flag));
        }
    }

    // The key expression's value for every record, as the language evaluates it.
    std::vector<std::pair<Value, int64_t>> values(const QString& key)
    {
        auto e = data::Expression::parse(key);
        std::vector<std::pair<Value, int64_t>> out;
        for (int64_t r = 1; r <= cursor->recordCount(); ++r) {
            cursor->go(r);
            data::EvalContext c;
            c.cursor = cursor.get();
            out.emplace_back(e->evaluate(c), r);
        }
        return out;
    }

    // The key bytes of every record: built from the record's bytes where the key allows,
    // else from the evaluated value.
    std::vector<std::string> bytes(const data::OrderKey& key, const std::vector<std::pair<Value, int64_t>>& vals)
    {
        std::vector<std::string> out;
        for (const auto& [v, r] : vals) {
            const QByteArray record = cursor->file().readRecord(uint32_t(r));
            std::string k;
            if (!key.appendDirect(k, record.constData()))
                key.appendValue(k, v);
            out.push_back(k);
        }
        return out;
    }
};

const char* const kKeys[] = {
    // the shapes built from the record's bytes
    "name", "UPPER(name)", "UPPER(name)+UPPER(code)", "code+name", "DTOS(built)+UPPER(name)+STR(qty,3)",
    "STR(small,8,2)+name", "STR(qty,2)", "qty", "small", "big", "wide", "built", "flag",
    // keys that are evaluated
    "ALLTRIM(name)", "TRIM(name)+code", "PADL(ALLTRIM(name),12)", "STR(small,6)", "small*-1", "YEAR(built)",
    "IIF(flag, name, code)", "LOWER(name)", "SUBSTR(name,2)",
};

TEST_F(OrderKeys, KeyBytesCompareAsTheKeyValuesDo)
{
    for (const char* text : kKeys) {
        SCOPED_TRACE(text);
        data::OrderDef def{QStringLiteral("k"), QString::fromUtf8(text), false, {}};
        const data::OrderKey key(def, cursor->fields(), cursor->file().codePage());
        const auto vals = values(def.key);
        const auto keys = bytes(key, vals);
        for (size_t i = 0; i < vals.size(); ++i)
            for (size_t j = 0; j < vals.size(); ++j) {
                const int expected = sign(data::compareValues(vals[i].first, vals[j].first, true));
                const int got = sign(data::KeyList::compareBytes(keys[i], keys[j]));
                ASSERT_EQ(got, expected) << "records " << vals[i].second << " and " << vals[j].second << ": "
                                         << vals[i].first.toDisplayString() << " / "
                                         << vals[j].first.toDisplayString();
            }
    }
}

TEST_F(OrderKeys, OrdersWalkAsTheOldComparisonSortedThem)
{
    for (const char* text : kKeys) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(std::string(text) + (descending ? " descending" : ""));
            data::OrderDef def{QStringLiteral("k"), QString::fromUtf8(text), descending, {}};
            cursor->addOrder(def);
            cursor->setOrder(QStringLiteral("k"));
            EXPECT_EQ(cursor->viewRecords(), referenceOrder(values(def.key), descending));
            cursor->setOrder(QString());
        }
    }
}

TEST_F(OrderKeys, SeeksFindWhatTheOldComparisonFound)
{
    struct Seek {
        const char* key;
        Value probe;
        bool exact;
    };
    const Seek seeks[] = {
        {"UPPER(name)", text("ŠKODA"), false}, {"UPPER(name)", text("ŠK"), false},
        {"UPPER(name)", text("ŠK"), true},     {"UPPER(name)", text("A"), false},
        {"UPPER(name)", text("AB    "), true}, {"UPPER(name)", text("A\tB"), false},
        {"name", text(""), false},             {"ALLTRIM(name)", text("a b"), true},
        {"ALLTRIM(name)", text("a"), false},   {"TRIM(name)+code", text("zza"), false},
        {"big", num(-1), false},               {"big", num(std::numeric_limits<int64_t>::max()), false},
        {"wide", num(-1, 4), false},           {"small", num(-15, 1), false},
        {"built", Value::date(QDate()), false}, {"built", date(2000, 2, 29), false},
        {"flag", Value::logical(true), false}, {"DTOS(built)+UPPER(name)", text("2000"), false},
    };
    for (const Seek& s : seeks) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(std::string(s.key) + " for " + s.probe.toDisplayString().toStdString()
                         + (descending ? " descending" : ""));
            data::OrderDef def{QStringLiteral("k"), QString::fromUtf8(s.key), descending, {}};
            cursor->addOrder(def);
            cursor->setOrder(QStringLiteral("k"));
            // The old seek: the first entry, in order, whose key is not below the probe.
            const auto vals = values(def.key);
            const std::vector<int64_t> order = referenceOrder(vals, descending);
            const int dir = descending ? -1 : 1;
            int64_t exactly = 0, after = 0;
            for (int64_t r : order) {
                const int c = data::compareValues(vals[size_t(r - 1)].first, s.probe, s.exact);
                if (c * dir < 0)
                    continue;
                if (!after)
                    after = r;
                if (c == 0 && !exactly)
                    exactly = r;
                break;
            }
            EXPECT_EQ(cursor->seek(s.probe, false, s.exact), exactly != 0);
            if (exactly)
                EXPECT_EQ(cursor->recno(), exactly);
            else
                EXPECT_TRUE(cursor->eof());
            EXPECT_EQ(cursor->seek(s.probe, true, s.exact), exactly != 0);
            if (after)
                EXPECT_EQ(cursor->recno(), after);
            else
                EXPECT_TRUE(cursor->eof());
            cursor->setOrder(QString());
        }
    }
    cursor->setOrder(QStringLiteral("k"));
    EXPECT_THROW(cursor->seek(num(1)), data::DataError) << "a number sought in a text order";
}

TEST(OrderKeyEncoding, NumbersAndDatesSortAsTheirValues)
{
    // Every scale against every other: 18 decimals hold each exactly.
    const dbf::Decimal numbers[] = {
        dbf::Decimal::fromUnits(std::numeric_limits<int64_t>::min(), 0),
        dbf::Decimal::fromUnits(std::numeric_limits<int64_t>::min(), 18),
        dbf::Decimal::fromUnits(-1, 18), dbf::Decimal::fromUnits(0, 5), dbf::Decimal::fromUnits(0, 0),
        dbf::Decimal::fromUnits(1, 18), dbf::Decimal::fromUnits(1, 0), dbf::Decimal::fromUnits(10, 1),
        dbf::Decimal::fromUnits(std::numeric_limits<int64_t>::max(), 18),
        dbf::Decimal::fromUnits(std::numeric_limits<int64_t>::max() - 1, 0),
        dbf::Decimal::fromUnits(std::numeric_limits<int64_t>::max(), 0),
    };
    for (const auto& a : numbers)
        for (const auto& b : numbers) {
            std::string x, y;
            data::OrderKey::appendNumber(x, a);
            data::OrderKey::appendNumber(y, b);
            EXPECT_EQ(sign(std::memcmp(x.data(), y.data(), 16)), sign(compare(a, b)))
                << a.toString() << " / " << b.toString();
        }
    std::string empty, first, later;
    data::OrderKey::appendDate(empty, QDate());
    data::OrderKey::appendDate(first, QDate(1, 1, 1));
    data::OrderKey::appendDate(later, QDate(1, 1, 2));
    EXPECT_EQ(empty, std::string(8, '\0')) << "the empty date is below every date";
    EXPECT_LT(empty, first);
    EXPECT_LT(first, later);
}

TEST_F(OrderKeys, CursorsOfOneTableShareAnOrderBuiltWhenFirstWalked)
{
    data::OrderDef def{QStringLiteral("name"), QStringLiteral("UPPER(name)"), false, {}};
    data::TableSchema schema;
    schema.orders = {def};
    Cursor a(QStringLiteral("a"), path, &schema), b(QStringLiteral("b"), path, &schema);
    a.setOrder(QStringLiteral("name"));
    b.setOrder(QStringLiteral("name"));
    const auto index = data::OrderIndex::shared(path, data::OrderKey(def, a.fields(), a.file().codePage()));
    EXPECT_FALSE(index->built()) << "choosing the order reads nothing";
    a.goTop();
    EXPECT_FALSE(index->built()) << "nor does going to the top before anything asks where the cursor is";
    EXPECT_FALSE(a.eof());
    ASSERT_TRUE(index->built());
    EXPECT_EQ(a.value(QStringLiteral("name")).asText().trimmed(), QString()) << "the blank name comes first";
    const std::vector<int64_t> before = a.viewRecords();
    EXPECT_EQ(b.viewRecords(), before);

    // A buffered edit is the editing cursor's own until committed.
    a.setBuffering(data::Buffering::Table);
    ASSERT_TRUE(a.seek(text("ZETA")));
    const int64_t zeta = a.recno();
    a.setValue(QStringLiteral("name"), text("AAA"));
    const std::vector<int64_t> edited = a.viewRecords();
    ASSERT_NE(edited, before);
    // After the blank name, "   x", "a\tb" and "a b"; before every other.
    EXPECT_EQ(std::find(edited.begin(), edited.end(), zeta) - edited.begin(), 4);
    EXPECT_EQ(b.viewRecords(), before);
    ASSERT_TRUE(a.commit());
    EXPECT_EQ(b.viewRecords(), edited) << "a commit keeps the shared order current";
    EXPECT_EQ(a.viewRecords(), edited);

    // A record one cursor appends, the other finds in its order.
    a.setBuffering(data::Buffering::None);
    a.appendBlank();
    a.setValue(QStringLiteral("name"), text("AAAA"));
    const int64_t added = a.recno();
    ASSERT_TRUE(b.seek(text("AAAA"), false, true));
    EXPECT_EQ(b.recno(), added);
}

} // namespace
