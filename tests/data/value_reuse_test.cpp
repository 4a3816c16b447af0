// Field values read into Values that a scan keeps from record to record.

#include "data/field_value.h"

#include "table_fixture.h"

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
