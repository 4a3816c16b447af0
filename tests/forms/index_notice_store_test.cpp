// An entry screen over a table whose index has a tag that cannot take a change: Store and
// Delete still store the record, once, the screen leaves edit mode as after any store, and the
// screen's own notice strip says which tag could not take it and that the index wants rebuilding.

#include "forms_fixture.h"
#include "test_screens.h"

#include "forms/nav_bar.h"
#include "forms/notice_bar.h"
#include "forms/record_navigation.h"

#include "data/index_tags.h"
#include "data/workspace.h"

#include "support/damaged_index.h"

namespace forms::test {
namespace {

class IndexNoticeStoreTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // The township tags, and one whose condition reads the deletion mark, so that a
        // deletion changes it too.
        dbf::CreateOptions options;
        options.indexTags = data::indexTagsOf(townshipSchema());
        dbf::TagDefinition live = options.indexTags.front();
        live.name = "LIVE";
        live.forExpression = "!DELETED()";
        options.indexTags.push_back(live);
        dbf::TableFile::create(tablePath(QStringLiteral("town")).toStdString(), townshipSchema().fields, options);
        {
            data::Cursor c(QStringLiteral("town"), tablePath(QStringLiteral("town")), nullptr);
            for (const Township& t : kTownships)
                addRecord(c, {{"unit", txt(t.unit)}, {"tname", txt(t.tname)}});
        }
        testsupport::damageIndexTag(QDir(folder()).filePath(QStringLiteral("town.cdx")), "LIVE");
    }

    static QString stripOf(QWidget& screen)
    {
        auto* bar = screen.findChild<NoticeBar*>();
        return bar ? bar->text() : QStringLiteral("(no notice strip)");
    }
    static bool isIndexNotice(const QString& text, int recno)
    {
        return text.startsWith(
                   QStringLiteral("Record %1 was saved, but tag LIVE of town.cdx could not take the change (").arg(recno))
               && text.endsWith(QLatin1String("); rebuild the index to mend it."));
    }
    int64_t storedRecords() const
    {
        data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
        return fresh.recordCount();
    }
};

TEST_F(IndexNoticeStoreTest, StoreAndDeleteAreDoneAndTheScreensStripTellsWhatTheIndexCouldNotTake)
{
    TownEntryScreen screen;
    showActive(screen);
    data::Cursor& town = workspace().cursor(QStringLiteral("town"));
    ASSERT_FALSE(town.readOnly()) << town.file().readOnlyReason();

    screen.navbar()->addButton()->click();
    QTest::keyClicks(screen.unit, QStringLiteral("EAS"));
    screen.tname->setFocus();
    QTest::keyClicks(screen.tname, QStringLiteral("East Township"));
    screen.navbar()->addButton()->click(); // Store

    EXPECT_FALSE(screen.navigation().editing());
    EXPECT_TRUE(isIndexNotice(stripOf(screen), 5)) << stripOf(screen).toStdString();
    EXPECT_EQ(Notices::instance().history().filter(QStringLiteral("could not take")).size(), 1)
        << Notices::instance().history().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedRecords(), 5);
    EXPECT_FALSE(town.hasPendingChanges());
    EXPECT_EQ(trimmed(town.value(QStringLiteral("unit"))), QStringLiteral("EAS"));
    {
        // The other tags took the record: another user's code order finds it.
        data::Cursor other(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
        other.setOrder(QStringLiteral("tunit"));
        EXPECT_TRUE(other.seek(txt("EAS")));
        EXPECT_EQ(other.recno(), 5);
    }

    // Delete: the mark is stored and the record leaves the view, told the same way.
    screen.navigation().move(QStringLiteral("TOP"));
    const int64_t deleted = town.recno();
    seams().answers = {MessageAnswer::Yes};
    screen.navbar()->deleteButton()->click();
    EXPECT_TRUE(isIndexNotice(stripOf(screen), int(deleted))) << stripOf(screen).toStdString();
    EXPECT_EQ(town.count(), 4);
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
    fresh.setHideDeleted(false);
    ASSERT_TRUE(fresh.go(deleted));
    EXPECT_TRUE(fresh.deleted());

    // Nothing is left to store: closing asks nothing and writes nothing more.
    EXPECT_TRUE(screen.close());
    EXPECT_EQ(seams().messages.size(), 1) << seams().messages.join(QLatin1Char('\n')).toStdString(); // the delete question
    EXPECT_EQ(storedRecords(), 5);
}

} // namespace
} // namespace forms::test
