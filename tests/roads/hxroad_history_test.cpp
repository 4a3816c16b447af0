// The history rows of a section and the grid's add, remove and duplicate.

#include "roads_fixture.h"

#include "roads/road_history.h"

namespace roads::test {
namespace {

class History : public RoadsFixture {
protected:
    void SetUp() override
    {
        RoadsFixture::SetUp();
        create(roadHistorySchema());
        rdhist = openCursor(roadHistorySchema(), data::Buffering::Table);
        rdhist->setOrder(QStringLiteral("recnum"));
        addRecord(*rdhist, {{"recnum", num(5)}, {"date", day(2020, 1, 2)}, {"adt", num(900)}, {"comments", txt("five a")}});
        addRecord(*rdhist, {{"recnum", num(8)}, {"date", day(2021, 3, 4)}, {"adt", num(120)}, {"comments", txt("eight")}});
        addRecord(*rdhist, {{"recnum", num(5)},
                            {"date", day(2022, 6, 7)},
                            {"adt", num(950)},
                            {"accident", num(3)},
                            {"inspector", txt("JQP")},
                            {"project", txt("W-2022-14")},
                            {"comments", txt("five b")}});
        history = std::make_unique<RoadHistory>(*rdhist);
    }
    std::unique_ptr<data::Cursor> rdhist;
    std::unique_ptr<RoadHistory> history;
};

TEST_F(History, ShowsOnlyTheRowsOfTheSection)
{
    history->showSection(5);
    EXPECT_EQ(history->rows(), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(history->firstRow(), 1);
    history->showSection(9);
    EXPECT_TRUE(history->rows().empty());
    EXPECT_FALSE(history->firstRow());
}

TEST_F(History, NewRowCarriesTheSectionNumberAndTheWorkingDate)
{
    history->showSection(8);
    const auto row = history->addRow(QDate(2024, 5, 17));
    ASSERT_TRUE(row);
    EXPECT_EQ(rdhist->recno(), *row);
    EXPECT_EQ(recnumOf(*rdhist), 8);
    EXPECT_EQ(rdhist->value(QStringLiteral("date")).asDate(), QDate(2024, 5, 17));
    ASSERT_TRUE(rdhist->commitAll());
    EXPECT_EQ(history->rows().size(), 2u);
}

TEST_F(History, NoRowIsAddedWhileNoSectionIsShown)
{
    history->showSection(0);
    EXPECT_FALSE(history->addRow(QDate(2024, 5, 17)));
    rdhist->clearFilter();
    EXPECT_EQ(rdhist->count(), 3);
}

TEST_F(History, DuplicateRepeatsEveryValueDateIncluded)
{
    history->showSection(5);
    const auto copy = history->duplicateRow(3);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(rdhist->commitAll());
    rdhist->clearFilter();
    ASSERT_TRUE(rdhist->go(4));
    std::vector<data::Value> copied;
    for (int i = 0; i < int(rdhist->fields().size()); ++i) copied.push_back(rdhist->value(i));
    ASSERT_TRUE(rdhist->go(3));
    for (int i = 0; i < int(rdhist->fields().size()); ++i) EXPECT_EQ(copied[i], rdhist->value(i)) << i;
}

TEST_F(History, RemoveMarksOnlyARowOfTheSection)
{
    history->showSection(5);
    EXPECT_TRUE(history->removeRow(3));
    ASSERT_TRUE(rdhist->commitAll());
    EXPECT_EQ(history->rows(), (std::vector<int64_t>{1}));
}

// A grid whose section has no rows, or a row number of another section, acts on nothing.
TEST_F(History, RowsOfAnotherSectionAreNeitherRemovedNorCopied)
{
    struct Case { int64_t section; int64_t row; };
    for (const Case c : {Case{5, 2}, Case{9, 1}, Case{9, 2}, Case{5, 99}}) {
        history->showSection(c.section);
        EXPECT_FALSE(history->removeRow(c.row)) << c.section << "/" << c.row;
        EXPECT_FALSE(history->duplicateRow(c.row)) << c.section << "/" << c.row;
    }
    ASSERT_TRUE(rdhist->commitAll());
    rdhist->clearFilter();
    EXPECT_EQ(rdhist->count(), 3);
}

} // namespace
} // namespace roads::test
