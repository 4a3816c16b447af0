// "Create Duplicate Record": every field and memo of the source, a number of its own.

#include "roads_fixture.h"

#include "roads/road_section_duplicate.h"

namespace roads::test {
namespace {

class Duplicate : public RoadsFixture {
protected:
    void SetUp() override
    {
        RoadsFixture::SetUp();
        create(roadSectionSchema());
        rdmast = openCursor(roadSectionSchema(), data::Buffering::Table);
        addRecord(*rdmast, {{"recnum", num(7)},
                            {"route", txt("CR 101")},
                            {"roadname", txt("MILLER RD")},
                            {"length", dec("1.25")},
                            {"beglog", dec("0.0000")},
                            {"endlog", dec("1.2500")},
                            {"twp", txt("LIB")},
                            {"indate", day(2023, 4, 2)},
                            {"notes", txt("Resurfaced 2019.\nCulvert at 0.6 needs work.")},
                            {"address", txt("100 MILLER RD, SOMETOWN")},
                            {"latitude1", dec("41.12345678")},
                            {"longitude1", dec("-83.87654321")}});
        addRecord(*rdmast, {{"recnum", num(12)}, {"roadname", txt("ELM ST")}});
        rdmast->go(1);
    }
    std::unique_ptr<data::Cursor> rdmast;
};

TEST_F(Duplicate, CopyHoldsEveryFieldOfItsSourceMemosIncludedButItsOwnNumber)
{
    const DuplicateResult r = duplicateRoadSection(*rdmast);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.sourceNumber, 7);
    EXPECT_EQ(r.copyNumber, 13);
    ASSERT_TRUE(rdmast->commitAll());

    auto fresh = openCursor(roadSectionSchema(), data::Buffering::None);
    ASSERT_TRUE(fresh->go(1));
    std::vector<data::Value> source;
    for (int i = 0; i < int(fresh->fields().size()); ++i) source.push_back(fresh->value(i));
    ASSERT_TRUE(fresh->go(3));
    for (int i = 0; i < int(fresh->fields().size()); ++i) {
        const QString name = QString::fromStdString(fresh->fields()[i].name).toLower();
        if (name == QStringLiteral("recnum")) EXPECT_EQ(recnumOf(*fresh), 13);
        else EXPECT_EQ(fresh->value(i), source[i]) << name.toStdString();
    }
}

TEST_F(Duplicate, CopyTakesTheValuesBeingTypedAndLeavesTheCopyCurrent)
{
    rdmast->setValue(QStringLiteral("roadname"), txt("MILLER ROAD"));
    const DuplicateResult r = duplicateRoadSection(*rdmast);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(recnumOf(*rdmast), 13);
    EXPECT_EQ(textOf(rdmast->value(QStringLiteral("roadname"))).trimmed(), QStringLiteral("MILLER ROAD"));
}

TEST_F(Duplicate, NothingToCopyPastTheEnd)
{
    rdmast->goBottom();
    rdmast->skip();
    const DuplicateResult r = duplicateRoadSection(*rdmast);
    EXPECT_FALSE(r.ok);
    auto fresh = openCursor(roadSectionSchema(), data::Buffering::None);
    EXPECT_EQ(fresh->count(), 2);
}

TEST_F(Duplicate, ACopyThatCannotBeNumberedIsNotLeftBehind)
{
    auto holder = openCursor(roadSectionSchema(), data::Buffering::None);
    ASSERT_TRUE(holder->file().lockHeader());
    const DuplicateResult r = duplicateRoadSection(*rdmast, 50);
    holder->file().unlockHeader();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(recnumOf(*rdmast), 7);   // back on the source
    rdmast->commitAll();
    EXPECT_EQ(openCursor(roadSectionSchema(), data::Buffering::None)->count(), 2);
}

} // namespace
} // namespace roads::test
