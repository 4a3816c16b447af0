// Moving through a table: position flags at both ends, the view through orders, filters and
// hidden deleted records, and seeks on an order.

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/table_schema.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::Cursor;
using data::DataError;
using data::Value;
using namespace testdata;

namespace {

const QString kName = QStringLiteral("name");

class CursorNavigation : public TableFixture {
protected:
    data::TableSchema schema()
    {
        data::TableSchema s;
        s.name = QStringLiteral("roads");
        s.orders = {{QStringLiteral("name"), QStringLiteral("UPPER(name)")},
                    {QStringLiteral("namedesc"), QStringLiteral("name"), true},
                    {QStringLiteral("long"), QStringLiteral("len"), false, QStringLiteral("len > 5")}};
        return s;
    }

    // Four roads in file order: Oak, elm, Birch, Ash (lengths 1..4 times 2.5).
    std::unique_ptr<Cursor> openFilled()
    {
        const QString p = createRoads();
        schema_ = schema();
        auto c = std::make_unique<Cursor>(QStringLiteral("roads"), p, &schema_);
        fillNames(*c, {QStringLiteral("Oak"), QStringLiteral("elm"), QStringLiteral("Birch"), QStringLiteral("Ash")});
        int i = 0;
        for (c->goTop(); !c->eof(); c->skip())
            c->setValue(QStringLiteral("len"), num(250 * ++i, 2));
        c->goTop();
        return c;
    }

    data::TableSchema schema_;
};

void expectAt(Cursor& c, int64_t recno, bool bof, bool eof, const char* where)
{
    EXPECT_EQ(c.recno(), recno) << where;
    EXPECT_EQ(c.bof(), bof) << where;
    EXPECT_EQ(c.eof(), eof) << where;
}

TEST_F(CursorNavigation, AnEmptyTableIsAtBothEndsAtOnce)
{
    Cursor c(QStringLiteral("roads"), createRoads(), nullptr);
    expectAt(c, 1, true, true, "opened");
    c.goTop();
    expectAt(c, 1, true, true, "top");
    c.goBottom();
    expectAt(c, 1, true, true, "bottom");
    c.skip();
    c.skip(-1);
    expectAt(c, 1, true, true, "after skips");
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.value(kName), text("                    ")) << "past the end the blank record shows";
    EXPECT_EQ(c.value(QStringLiteral("len")), num(0, 2));
    EXPECT_THROW(c.setValue(kName, text("x")), DataError);
    try {
        c.deleteRecord();
        ADD_FAILURE() << "deleting with no record";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::NoRecord);
    }
}

TEST_F(CursorNavigation, PositionFlagsAtBothEnds)
{
    auto c = openFilled();
    expectAt(*c, 1, false, false, "top");
    c->skip(-1);
    expectAt(*c, 1, true, false, "before the first: bof on the first record");
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("Oak"));
    c->skip();
    expectAt(*c, 2, false, false, "forward again");

    c->goBottom();
    expectAt(*c, 4, false, false, "bottom");
    c->skip();
    expectAt(*c, 5, false, true, "past the last: recno is the count plus one");
    EXPECT_TRUE(c->value(kName).isEmpty());
    c->skip();
    expectAt(*c, 5, false, true, "stays past the end");
    c->skip(-1);
    expectAt(*c, 4, false, false, "back from the end lands on the last record");

    c->goTop();
    c->skip(3);
    expectAt(*c, 4, false, false, "skip by three");
    c->skip(-10);
    expectAt(*c, 1, true, false, "skip back past the start");
    c->skip(10);
    expectAt(*c, 5, false, true, "skip forward past the end");
}

TEST_F(CursorNavigation, GoReachesAnyRecordAndFailsPastTheEnd)
{
    auto c = openFilled();
    c->setOrder(QStringLiteral("name"));
    EXPECT_TRUE(c->go(2));
    expectAt(*c, 2, false, false, "go 2");
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("elm"));
    c->skip();
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("Oak")) << "skip follows the order from there";
    EXPECT_FALSE(c->go(9));
    expectAt(*c, 5, false, true, "go past the end");
    EXPECT_FALSE(c->go(0));
    EXPECT_TRUE(c->eof());
}

TEST_F(CursorNavigation, OrdersSortTheViewAndFollowChanges)
{
    auto c = openFilled();
    EXPECT_EQ(namesInView(*c), (QStringList{"Oak", "elm", "Birch", "Ash"})) << "natural order";
    c->setOrder(QStringLiteral("NAME"));
    EXPECT_EQ(c->order(), QStringLiteral("name"));
    EXPECT_EQ(namesInView(*c), (QStringList{"Ash", "Birch", "elm", "Oak"})) << "key UPPER(name), tags without case";
    c->setOrder(QStringLiteral("namedesc"));
    EXPECT_EQ(namesInView(*c), (QStringList{"elm", "Oak", "Birch", "Ash"})) << "descending, byte order: lower case last";
    c->setOrder(QStringLiteral("long"));
    EXPECT_EQ(namesInView(*c), (QStringList{"Birch", "Ash"})) << "only lengths above 5";

    c->setOrder(QStringLiteral("name"));
    ASSERT_TRUE(c->go(4));
    c->setValue(kName, text("Zelkova"));
    EXPECT_EQ(c->recno(), 4) << "the changed record stays current";
    EXPECT_EQ(namesInView(*c), (QStringList{"Birch", "elm", "Oak", "Zelkova"}));
    c->appendBlank();
    c->setValue(kName, text("Cedar"));
    EXPECT_EQ(namesInView(*c), (QStringList{"Birch", "Cedar", "elm", "Oak", "Zelkova"}));

    EXPECT_THROW(c->setOrder(QStringLiteral("nosuch")), DataError);
    EXPECT_EQ(c->order(), QStringLiteral("name")) << "an unknown tag leaves the order";
    c->setOrder(QString());
    EXPECT_EQ(namesInView(*c), (QStringList{"Oak", "elm", "Birch", "Zelkova", "Cedar"}));
}

TEST_F(CursorNavigation, SeekFindsTheFirstKeyAndOtherwiseGoesPastTheEnd)
{
    auto c = openFilled();
    c->appendBlank();
    c->setValue(kName, text("Birchwood"));
    EXPECT_THROW(c->seek(text("OAK")), DataError) << "a seek needs an order";
    c->setOrder(QStringLiteral("name"));

    struct Case { const char* key; bool soft; bool exact; bool found; const char* at; };
    const Case cases[] = {
        {"OAK", false, false, true, "Oak"},
        {"BIRCH", false, false, true, "Birch"},      // the first of Birch, Birchwood
        {"BIR", false, false, true, "Birch"},        // a text key matches as a prefix
        {"BIR", false, true, false, nullptr},        // not with exact
        {"BIRCHWOOD", false, true, true, "Birchwood"},
        {"C", false, false, false, nullptr},
        {"C", true, false, false, "elm"},            // soft: the next greater key
        {"ZZ", true, false, false, nullptr},         // soft past the last key
        {"Oak", false, false, false, nullptr},       // keys are upper case here
    };
    for (const Case& k : cases) {
        const bool found = c->seek(text(k.key), k.soft, k.exact);
        EXPECT_EQ(found, k.found) << k.key;
        if (k.at) {
            EXPECT_FALSE(c->eof()) << k.key;
            EXPECT_EQ(c->value(kName).asText().trimmed(), QString::fromUtf8(k.at)) << k.key;
        } else {
            EXPECT_TRUE(c->eof()) << k.key;
            EXPECT_EQ(c->recno(), c->recordCount() + 1) << k.key;
        }
    }

    c->setOrder(QStringLiteral("long"));
    EXPECT_TRUE(c->seek(num(1000, 2)));
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("Ash"));
    EXPECT_FALSE(c->seek(num(250, 2))) << "a record the order's condition leaves out is not found";
    EXPECT_THROW(c->seek(text("10")), DataError) << "a text key on a numeric order";
}

TEST_F(CursorNavigation, SeekSkipsHiddenRecordsWithTheSameKey)
{
    auto c = openFilled();
    c->appendBlank();
    c->setValue(kName, text("oak"));
    c->setOrder(QStringLiteral("name"));
    ASSERT_TRUE(c->seek(text("OAK")));
    EXPECT_EQ(c->recno(), 1);
    c->deleteRecord();
    ASSERT_TRUE(c->seek(text("OAK")));
    EXPECT_EQ(c->recno(), 5) << "the deleted Oak is hidden; the other one is found";
}

TEST_F(CursorNavigation, AFilterThatPassesNothingLeavesAnEmptyView)
{
    auto c = openFilled();
    c->setFilter([](Cursor&) { return false; }, QStringLiteral(".F."));
    c->goTop();
    expectAt(*c, 5, true, true, "top of nothing");
    c->goBottom();
    expectAt(*c, 5, true, true, "bottom of nothing");
    c->skip(-1);
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->filterText(), QStringLiteral(".F."));
    EXPECT_TRUE(c->go(2)) << "go reaches a record whatever the filter";
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("elm"));

    c->setFilterExpression(QStringLiteral("len > 1000"), {});
    c->goTop();
    EXPECT_TRUE(c->eof());
    c->setOrder(QStringLiteral("name"));
    EXPECT_FALSE(c->seek(text("OAK"))) << "a seek finds no record that the filter hides";

    c->clearFilter();
    c->setOrder(QString());
    EXPECT_EQ(c->count(), 4);
}

TEST_F(CursorNavigation, FiltersAndOrdersCombineAndFollowChanges)
{
    auto c = openFilled();
    c->setOrder(QStringLiteral("name"));
    c->setFilterExpression(QStringLiteral("len >= 5 .AND. name <> 'A'"), {});
    EXPECT_EQ(namesInView(*c), (QStringList{"Birch", "elm"}));
    ASSERT_TRUE(c->go(1));
    c->setValue(QStringLiteral("len"), num(600, 2));
    EXPECT_EQ(namesInView(*c), (QStringList{"Birch", "elm", "Oak"})) << "a record that now passes joins the view";
    ASSERT_TRUE(c->go(2));
    c->setValue(QStringLiteral("len"), num(0));
    EXPECT_EQ(namesInView(*c), (QStringList{"Birch", "Oak"}));
    EXPECT_EQ(c->count(), 2);
}

TEST_F(CursorNavigation, AFilterThatCannotBeEvaluatedIsRefusedAndTheOldOneStays)
{
    auto c = openFilled();
    c->setFilterExpression(QStringLiteral("len > 5"), {});
    const QStringList before = namesInView(*c);
    for (const char* bad : {"nosuchfield = 1", "len > 'x'", "len +", "UPPER(name)"}) {
        EXPECT_THROW(c->setFilterExpression(QString::fromUtf8(bad), {}), DataError) << bad;
        EXPECT_EQ(c->filterText(), QStringLiteral("len > 5")) << bad;
        EXPECT_EQ(namesInView(*c), before) << bad;
    }
}

TEST_F(CursorNavigation, DeletedRecordsAreHiddenUntilAskedFor)
{
    auto c = openFilled();
    ASSERT_TRUE(c->go(2));
    c->deleteRecord();
    EXPECT_TRUE(c->deleted());
    EXPECT_EQ(c->recno(), 2) << "deleting leaves the record current";
    EXPECT_TRUE(c->hideDeleted()) << "hidden from the start";
    EXPECT_EQ(namesInView(*c), (QStringList{"Oak", "Birch", "Ash"}));
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(c->recordCount(), 4) << "the record is still in the file";

    c->goTop();
    c->skip();
    EXPECT_EQ(c->recno(), 3) << "skip steps over the deleted record";
    c->skip(-1);
    EXPECT_EQ(c->recno(), 1);

    c->setHideDeleted(false);
    EXPECT_EQ(namesInView(*c), (QStringList{"Oak", "elm", "Birch", "Ash"}));
    ASSERT_TRUE(c->go(2));
    c->recall();
    c->setHideDeleted(true);
    EXPECT_EQ(c->count(), 4);

    // All deleted: the view is empty at both ends.
    for (c->goTop(); !c->eof(); c->goTop())
        c->deleteRecord();
    expectAt(*c, 5, true, true, "everything deleted");
}

TEST_F(CursorNavigation, RecordsOthersAppendAreSeen)
{
    auto c = openFilled();
    Cursor other(QStringLiteral("roads2"), c->path(), nullptr);
    other.appendBlank();
    other.setValue(kName, text("Walnut"));
    c->goBottom();
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("Walnut"));
    EXPECT_EQ(c->recordCount(), 5);
    c->setOrder(QStringLiteral("name"));
    EXPECT_EQ(namesInView(*c), (QStringList{"Ash", "Birch", "elm", "Oak", "Walnut"}));

    other.go(1);
    other.setValue(kName, text("Maple"));
    c->go(1);
    EXPECT_EQ(c->value(kName).asText().trimmed(), QStringLiteral("Maple")) << "go re-reads the record";
}

TEST_F(CursorNavigation, ViewPositionsMatchTheViewOrder)
{
    auto c = openFilled();
    c->setOrder(QStringLiteral("name"));
    EXPECT_EQ(c->viewRecords(), (std::vector<int64_t>{4, 3, 2, 1}));
    ASSERT_TRUE(c->goViewPosition(1));
    EXPECT_EQ(c->recno(), 3);
    EXPECT_EQ(c->viewPosition(), 1);
    EXPECT_FALSE(c->goViewPosition(4));
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->viewPosition(), -1);
}

} // namespace
