// getrdrec: unique, non-zero, seven-digit section numbers, also for two users at once.

#include "roads_fixture.h"

#include "roads/road_numbering.h"

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace roads::test {
namespace {

class Numbering : public RoadsFixture {
protected:
    void SetUp() override
    {
        RoadsFixture::SetUp();
        create(roadSectionSchema());
    }
    std::unique_ptr<data::Cursor> user(data::Buffering b = data::Buffering::Table) const
    {
        return openCursor(roadSectionSchema(), b);
    }
};

TEST_F(Numbering, NewSectionGetsOneMoreThanTheHighestNumberIncludingDeletedSections)
{
    auto c = user();
    addRecord(*c, {{"recnum", num(4)}, {"roadname", txt("MAIN ST")}});
    addRecord(*c, {{"recnum", num(17)}, {"roadname", txt("OAK ST")}});
    c->go(2);
    c->deleteRecord();
    c->commit();
    addRecord(*c, {{"recnum", num(9)}});

    c->appendBlank();
    const NumberingResult r = numberRoadSection(*c);
    ASSERT_EQ(r.outcome, NumberingResult::Outcome::Numbered) << r.message.toStdString();
    EXPECT_EQ(r.number, 18);
    EXPECT_EQ(recnumOf(*c), 18);
    // The number is in the file at once, where the next user sees it.
    EXPECT_EQ(highestSectionNumber(user()->file()), 18);
}

TEST_F(Numbering, EmptyTableStartsAtOne)
{
    auto c = user();
    c->appendBlank();
    EXPECT_EQ(numberRoadSection(*c).number, 1);
}

TEST_F(Numbering, NumberedSectionKeepsItsNumber)
{
    auto c = user();
    addRecord(*c, {{"recnum", num(5)}});
    addRecord(*c, {{"recnum", num(40)}});
    c->go(1);
    const NumberingResult r = numberRoadSection(*c);
    EXPECT_EQ(r.outcome, NumberingResult::Outcome::AlreadyNumbered);
    EXPECT_EQ(recnumOf(*c), 5);
}

TEST_F(Numbering, ExistingSectionWithNumberZeroIsNumberedAndItsPendingChangesWritten)
{
    auto c = user();
    addRecord(*c, {{"recnum", num(3)}});
    addRecord(*c, {{"roadname", txt("OLD RD")}});
    c->go(2);
    c->setValue(QStringLiteral("route"), txt("CR 12"));
    ASSERT_EQ(numberRoadSection(*c).number, 4);
    auto other = user();
    ASSERT_TRUE(other->go(2));
    EXPECT_EQ(recnumOf(*other), 4);
    EXPECT_EQ(textOf(other->value(QStringLiteral("route"))).trimmed(), QStringLiteral("CR 12"));
}

TEST_F(Numbering, NoCurrentRecordNumbersNothing)
{
    auto c = user();
    c->goBottom();
    c->skip();
    ASSERT_TRUE(c->eof());
    EXPECT_EQ(numberRoadSection(*c).outcome, NumberingResult::Outcome::NoRecord);
}

TEST_F(Numbering, BeyondSevenDigitsNoNumberIsGiven)
{
    auto c = user();
    addRecord(*c, {{"recnum", num(kHighestSectionNumber)}});
    c->appendBlank();
    const NumberingResult r = numberRoadSection(*c);
    EXPECT_EQ(r.outcome, NumberingResult::Outcome::Exhausted);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(recnumOf(*c), 0);
}

TEST_F(Numbering, TwoUsersAddingAtOnceGetDifferentNumbers)
{
    auto a = user();
    auto b = user();
    addRecord(*a, {{"recnum", num(10)}});
    // Both begin a new section before either is numbered; neither has stored anything.
    a->appendBlank();
    b->appendBlank();
    const NumberingResult ra = numberRoadSection(*a);
    const NumberingResult rb = numberRoadSection(*b);
    ASSERT_TRUE(ra.ok());
    ASSERT_TRUE(rb.ok());
    EXPECT_EQ(ra.number, 11);
    EXPECT_EQ(rb.number, 12);
}

TEST_F(Numbering, WhileAnotherUserHoldsTheLockNoNumberIsGiven)
{
    auto holder = user();
    auto c = user();
    ASSERT_TRUE(holder->file().lockHeader());
    c->appendBlank();
    const NumberingResult r = numberRoadSection(*c, 50);
    holder->file().unlockHeader();
    EXPECT_EQ(r.outcome, NumberingResult::Outcome::InUse);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(recnumOf(*c), 0);
    // Once the lock is free the same record is numbered.
    EXPECT_EQ(numberRoadSection(*c).number, 1);
}

// Two processes, each adding sections as fast as it can on the same file: no number twice.
TEST_F(Numbering, TwoProcessesNumberingTogetherNeverShareANumber)
{
    constexpr int kEach = 40;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        {
            auto c = openCursor(roadSectionSchema(), data::Buffering::Table);
            for (int i = 0; i < kEach; ++i) {
                c->appendBlank();
                if (numberRoadSection(*c, 10000).outcome != NumberingResult::Outcome::Numbered) ++failures;
            }
        }
        _exit(failures == 0 ? 0 : 1);
    }
    auto c = user();
    int failures = 0;
    for (int i = 0; i < kEach; ++i) {
        c->appendBlank();
        if (numberRoadSection(*c, 10000).outcome != NumberingResult::Outcome::Numbered) ++failures;
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(failures, 0);

    auto check = user(data::Buffering::None);
    std::set<int64_t> seen;
    int records = 0;
    for (check->goTop(); !check->eof(); check->skip()) {
        ++records;
        seen.insert(recnumOf(*check));
    }
    EXPECT_EQ(records, 2 * kEach);
    EXPECT_EQ(int(seen.size()), 2 * kEach);
    EXPECT_EQ(seen.count(0), 0u);
}

} // namespace
} // namespace roads::test
