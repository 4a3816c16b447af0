// The view read only as far as asked: the first records of a filtered order come without the
// filter being tried on the rest, and reading on gives what the whole view gives.

#include "data/cursor.h"
#include "data/table_schema.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::Cursor;
using namespace testdata;

namespace {

class ViewPrefix : public TableFixture {};

TEST_F(ViewPrefix, TheFirstRecordsComeWithoutTryingTheFilterOnTheRest)
{
    data::TableSchema schema;
    schema.orders = {{QStringLiteral("name"), QStringLiteral("UPPER(name)"), false, {}}};
    const QString path = createRoads();
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names << QStringLiteral("road %1").arg(999 - i, 4, 10, QLatin1Char('0'));
    {
        Cursor fill(QStringLiteral("fill"), path, nullptr);
        fillNames(fill, names);
        fill.go(10);
        fill.deleteRecord();
    }
    Cursor c(QStringLiteral("roads"), path, &schema);
    c.setOrder(QStringLiteral("name"));
    int tried = 0;
    c.setFilter([&tried](Cursor& cur) {
        ++tried;
        return cur.value(QStringLiteral("len")).asNumber().isZero() && cur.recno() % 2 == 0;
    });
    tried = 0;
    EXPECT_EQ(c.countUpTo(5), 5);
    EXPECT_LT(tried, 50);
    ASSERT_TRUE(c.goViewPosition(3));
    const int64_t fourth = c.recno();
    EXPECT_EQ(c.viewPosition(), 3);

    // Read on: the same records the whole view has, the deleted one (record 10) left out.
    const std::vector<int64_t> whole = c.viewRecords();
    ASSERT_EQ(whole.size(), 499u);
    EXPECT_EQ(whole[3], fourth);
    EXPECT_EQ(c.countUpTo(10000), 499);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 10), 0);
    EXPECT_TRUE(std::is_sorted(whole.begin(), whole.end(), std::greater<int64_t>()));
}

} // namespace
