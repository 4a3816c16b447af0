// Field values read into Values that a scan keeps from record to record.

#include "data/field_value.h"

#include "table_fixture.h"

#include <cstring>

using namespace testdata;
using data::Value;

namespace {

class ValueReuse : public TableFixture {};

TEST_F(ValueReuse, ReadIntoGivesWhatReadGivesWhateverTheValueHeldBefore) {
    const QString p = createRoads();
    {
        data::Cursor c(QStringLiteral("roads"), p, nullptr);
        fillNames(c, {QStringLiteral("Long Hollow Road Ext"), QStringLiteral("Oak"), QString::fromUtf8("Straße")});
        c.goTop();
        c.setValue(QStringLiteral("len"), num(1250, 2));
        c.setValue(QStringLiteral("built"), date(2001, 2, 3));
    }
    data::Cursor c(QStringLiteral("roads"), p, nullptr);
    // One row of Values, first of the wrong types, then carried from record to record.
    std::vector<Value> row = {num(5), text("x"), Value::logical(true), Value()};
    std::vector<Value> copies;
    for (c.goTop(); !c.eof(); c.skip()) {
        for (int i = 0; i < 4; ++i) {
            c.valueInto(i, row[size_t(i)]);
            EXPECT_EQ(row[size_t(i)], c.value(i)) << "field " << i << " of record " << c.recno();
        }
        copies.push_back(row[0]);
    }
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].asText(), QStringLiteral("Long Hollow Road Ext"));
    EXPECT_EQ(copies[1].asText(), QStringLiteral("Oak                 "));
    EXPECT_EQ(copies[2].asText().trimmed(), QString::fromUtf8("Straße"));

    // Past the end every field reads blank, as value() gives it.
    for (int i = 0; i < 4; ++i) {
        c.valueInto(i, row[size_t(i)]);
        EXPECT_EQ(row[size_t(i)], c.value(i));
    }
}

} // namespace

namespace {

// The same value in every respect: type, text, and for numbers the units and the scale (the
// Values' own comparison takes 1.50 and 1.5 for one number).
void expectSameValue(const Value& got, const Value& want, const std::string& what)
{
    ASSERT_EQ(got.type(), want.type()) << what;
    EXPECT_EQ(got, want) << what;
    if (want.type() == Value::Type::Number) {
        EXPECT_EQ(got.asNumber().units(), want.asNumber().units()) << what;
        EXPECT_EQ(got.asNumber().scale(), want.asNumber().scale()) << what;
    }
    if (want.type() == Value::Type::Text)
        EXPECT_EQ(got.asText(), want.asText()) << what;
}

// Field by field, read into a Value that held any type before gives exactly what a new Value
// read from the same bytes holds: blank numbers as zero at the field's scale, the overflow
// marker as Null, empty and zero dates, blank logicals, binary numbers and date-times.
TEST(ValueReuseBytes, ReadIntoGivesExactlyWhatReadGivesFromEveryKindOfField)
{
    using dbf::FieldDef;
    using dbf::FieldType;
    const auto def = [](FieldType type, int length, int decimals = 0) { return FieldDef{"F", type, length, decimals, 1}; };
    const auto le = [](uint64_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    double half = -2.5;
    uint64_t halfBits;
    std::memcpy(&halfBits, &half, 8);
    const std::pair<FieldDef, std::string> fields[] = {
        {def(FieldType::Character, 6), "Stra\xDF" "e"}, {def(FieldType::Character, 3), "   "},
        {def(FieldType::Numeric, 8, 2), "   12.5 "},     {def(FieldType::Numeric, 8, 2), "        "},
        {def(FieldType::Numeric, 8, 2), "*****.**"},     {def(FieldType::Numeric, 6, 0), "  -007"},
        {def(FieldType::Float, 10, 4), " 1.5E+03  "},    {def(FieldType::Numeric, 20, 8), "-99999999999.99999999"},
        {def(FieldType::Integer, 4), le(uint64_t(-42), 4)}, {def(FieldType::Currency, 8), le(123456, 8)},
        {def(FieldType::Double, 8, 2), le(halfBits, 8)}, {def(FieldType::Date, 8), "20240229"},
        {def(FieldType::Date, 8), "        "},           {def(FieldType::Date, 8), "00000000"},
        {def(FieldType::Logical, 1), "y"},               {def(FieldType::Logical, 1), "?"},
        {def(FieldType::DateTime, 8), le(2460000, 4) + le(3600000, 4)},
    };
    const Value before[] = {Value(), Value::text(QStringLiteral("held")), Value::number(dbf::Decimal::fromUnits(7, 3)),
                            Value::date(QDate(2001, 1, 1)), Value::logical(true),
                            Value::dateTime(QDateTime(QDate(2001, 1, 1), QTime(1, 2)))};
    const dbf::CodePage& cp = dbf::CodePage::windows1252();
    for (const auto& [f, bytes] : fields) {
        std::string record = ' ' + bytes.substr(0, size_t(f.length));
        record.resize(size_t(f.length) + 1, ' ');
        const Value want = data::fieldvalue::read(record.data(), f, cp);
        for (const Value& held : before) {
            Value v = held;
            data::fieldvalue::readInto(v, record.data(), f, cp);
            expectSameValue(v, want, std::string(1, char(f.type)) + " \"" + bytes + "\" into a " + held.toDisplayString().toStdString());
        }
    }
}

} // namespace
