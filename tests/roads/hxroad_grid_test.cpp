// The History page of the road section screen: the grid's menu (add, remove, duplicate) acting
// on rows of the shown section only and stored at once, F5 in a moved column, and the column
// layout kept in ROADGRID between uses.

#include "hxroad_fixture.h"

#include "roads/road_grid_layout.h"

#include "forms/notices.h"

#include <QHeaderView>

namespace roads::test {
namespace {

class RoadGrid : public RoadScreenFixture {
protected:
    ScriptedRoadScreen& openOnHistory()
    {
        ScriptedRoadScreen& s = open();
        s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
        return s;
    }
    RoadDetailGrid& grid() { return *screen().grid(); }
    // Chooses menu entry `entry` from a right-click on the grid's row `row`.
    void gridMenu(int row, int entry)
    {
        screen().answers = {entry};
        const QRect cell = grid().visualRect(grid().model()->index(row, 0));
        grid().customContextMenuRequested(cell.center());
    }
    QString roadGridPath() const { return QDir(folder()).filePath(QStringLiteral("ROADGRID")); }
    void writeRoadGrid(const QByteArray& bytes) const
    {
        QFile f(roadGridPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(RoadGrid, ShowsTheSectionsRowsInSixColumns)
{
    ScriptedRoadScreen& s = openOnHistory();
    RoadHistoryModel& m = *s.historyModel();
    ASSERT_EQ(m.columnCount(), 6);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(0, 0).data().toString(), QStringLiteral("04/02/2021"));
    EXPECT_EQ(m.index(0, 5).data().toString(), QStringLiteral("Crack seal"));
    EXPECT_EQ(m.index(1, 5).data().toString(), QStringLiteral("Inspection"));
    QStringList bindings;
    for (int c = 0; c < 6; ++c)
        bindings << RoadHistoryModel::bindingOf(c);
    EXPECT_EQ(bindings, (QStringList{"rdhist.date", "rdhist.adt", "rdhist.accident", "rdhist.inspector",
                                     "rdhist.project", "rdhist.comments"}));
    // The section fields on this page only show.
    for (const char* name : {"ROUTE2", "ROADNAME2", "LOCCODE2", "ROADDIR2", "SNROUTE2", "BEGLOG2", "ENDLOG2"}) {
        EXPECT_TRUE(edit(name)->isReadOnly()) << name;
    }
    clickEdit();
    for (const char* name : {"ROUTE2", "ROADNAME2", "ENDLOG2"})
        EXPECT_TRUE(edit(name)->isReadOnly()) << name;
    EXPECT_EQ(s.navigation().gridTable(), QStringLiteral("rdhist"));
}

TEST_F(RoadGrid, AddedRowCarriesTheSectionAndTheWorkingDateAndIsStoredAtOnce)
{
    ScriptedRoadScreen& s = openOnHistory();
    gridMenu(0, 1);
    ASSERT_EQ(s.menus.size(), 1);
    EXPECT_EQ(s.menus.front(), RoadSectionScreen::gridMenuEntries());
    EXPECT_EQ(s.historyModel()->rowCount(), 3);
    const auto rows = storedHistory();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back().first, 3);
    auto file = openCursor(roadHistorySchema(), data::Buffering::None);
    ASSERT_TRUE(file->go(4));
    EXPECT_EQ(file->value(QStringLiteral("date")).asDate(), QDate(2024, 5, 17));
    EXPECT_EQ(grid().currentRecno(), 4);
    EXPECT_EQ(s.detrec(), 4);
    EXPECT_FALSE(editing());
}

TEST_F(RoadGrid, RemoveAsksAndDeletesOnlyTheChosenRow)
{
    ScriptedRoadScreen& s = openOnHistory();
    seams().answers = {forms::MessageAnswer::No};
    gridMenu(1, 2);
    ASSERT_EQ(seams().messages.size(), 1);
    EXPECT_EQ(seams().messages.front(),
              QStringLiteral("Delete Warning|Are you sure you want to delete this record?"));
    EXPECT_EQ(storedHistory().size(), 3u);

    seams().answers = {forms::MessageAnswer::Yes};
    gridMenu(1, 2);
    EXPECT_EQ(storedHistory(), (std::vector<std::pair<int64_t, QString>>{{3, "Crack seal"}, {7, "Ditching"}}));
    EXPECT_EQ(s.historyModel()->rowCount(), 1);
}

// Declining the removal still stores what the screen holds pending, the section included.
TEST_F(RoadGrid, DeclinedRemovalStillStoresPendingChanges)
{
    ScriptedRoadScreen& s = openOnHistory();
    clickEdit();
    s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);
    type("ROUTE1", QStringLiteral("CR 77"));
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    seams().answers = {forms::MessageAnswer::No};
    gridMenu(0, 2);
    EXPECT_TRUE(editing());
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 77"));
    EXPECT_EQ(storedHistory().size(), 3u);
}

// A row action stores the section's pending edits with it, and says so.
TEST_F(RoadGrid, ARowActionThatStoresTheSectionsEditsSaysSo)
{
    ScriptedRoadScreen& s = openOnHistory();
    forms::Notices::instance().clear();
    s.gridpop(1);
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty()) << "nothing of the section was pending";
    clickEdit();
    s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);
    type("ROUTE1", QStringLiteral("CR 78"));
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    s.gridpop(1);
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 78"));
    EXPECT_EQ(forms::Notices::instance().last(),
              QStringLiteral("The history change was stored, and with it the changes to this road section"));
}

TEST_F(RoadGrid, DuplicateRepeatsEveryValueOfTheChosenRow)
{
    ScriptedRoadScreen& s = openOnHistory();
    gridMenu(0, 3);
    ASSERT_EQ(s.historyModel()->rowCount(), 3);
    auto file = openCursor(roadHistorySchema(), data::Buffering::None);
    ASSERT_TRUE(file->go(1));
    std::vector<data::Value> source;
    for (int i = 0; i < int(file->fields().size()); ++i) source.push_back(file->value(i));
    ASSERT_TRUE(file->go(4));
    for (int i = 0; i < int(file->fields().size()); ++i) EXPECT_EQ(file->value(i), source[size_t(i)]) << i;
}

// A section without rows: remove and duplicate cannot be chosen, and nothing of another
// section's rows is touched even when the handler is called directly.
TEST_F(RoadGrid, SectionWithoutRowsTouchesNoOtherRow)
{
    ScriptedRoadScreen& s = openOnHistory();
    clickNext();
    clickNext(); // section 12 has no history
    ASSERT_EQ(s.historyModel()->rowCount(), 0);
    s.answers = {2};
    grid().customContextMenuRequested(QPoint(10, 10));
    ASSERT_EQ(s.enabledSeen.size(), 1);
    EXPECT_EQ(s.enabledSeen.front(), (QList<bool>{true, false, false}));
    s.gridpop(2);
    s.gridpop(3);
    EXPECT_EQ(storedHistory().size(), 3u);
    EXPECT_TRUE(seams().messages.isEmpty());
    // Past the last section there is no section to add to.
    clickNext();
    s.gridpop(1);
    EXPECT_EQ(storedHistory().size(), 3u);
}

TEST_F(RoadGrid, CellsTakeInputOnlyWhileEditingAndGoWithStoreOrRevert)
{
    ScriptedRoadScreen& s = openOnHistory();
    RoadHistoryModel& m = *s.historyModel();
    const QModelIndex comments = m.index(0, 5);
    EXPECT_FALSE(m.flags(comments) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(comments, QStringLiteral("typed in view mode"), Qt::EditRole));

    clickEdit();
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    ASSERT_TRUE(m.setData(m.index(0, 5), QStringLiteral("Crack seal, both lanes"), Qt::EditRole));
    clickEdit(); // revert
    EXPECT_EQ(m.index(0, 5).data().toString(), QStringLiteral("Crack seal"));
    EXPECT_EQ(storedHistory().front().second, QStringLiteral("Crack seal"));

    clickEdit();
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    ASSERT_TRUE(m.setData(m.index(0, 5), QStringLiteral("Crack seal, both lanes"), Qt::EditRole));
    clickAdd(); // store
    EXPECT_EQ(storedHistory().front().second, QStringLiteral("Crack seal, both lanes"));
}

TEST_F(RoadGrid, RowsOfANewSectionTakeItsNewNumber)
{
    ScriptedRoadScreen& s = openOnHistory();
    clickAdd();
    ASSERT_EQ(s.currec(), 13);
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    s.gridpop(1);
    const auto rows = storedHistory();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back().first, 13);
    EXPECT_EQ(s.historyModel()->rowCount(), 1);
    // The row action stored the section with it: a revert no longer takes it away.
    clickEdit();
    EXPECT_TRUE(storedSection(13));
}

TEST_F(RoadGrid, LookupInAMovedColumnAsksForThatColumnsField)
{
    ScriptedRoadScreen& s = openOnHistory();
    // Inspector (design column 4) shown third.
    grid().horizontalHeader()->moveSection(3, 2);
    clickEdit();
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    grid().setFocus();
    grid().setCurrentIndex(grid().model()->index(0, 3));
    ASSERT_EQ(grid().horizontalHeader()->visualIndex(3), 2);
    forms::Notices::instance().clear();
    pressKey(&grid(), Qt::Key_F5);
    EXPECT_EQ(globals().find(QStringLiteral("popfield1"))->asText(), QStringLiteral("rdhist.inspector"));
    EXPECT_NE(forms::Notices::instance().last(), forms::Screen::kPlaceCursor);

    grid().setCurrentIndex(grid().model()->index(0, 5));
    pressKey(&grid(), Qt::Key_F5);
    EXPECT_EQ(globals().find(QStringLiteral("popfield1"))->asText(), QStringLiteral("rdhist.comments"));
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Popup selection is not available for this field"));
}

TEST_F(RoadGrid, LayoutIsKeptWhenThePageIsLeftAndComesBackInALaterUse)
{
    {
        ScriptedRoadScreen& s = openOnHistory();
        QHeaderView* header = grid().horizontalHeader();
        header->moveSection(5, 0); // comments first
        header->resizeSection(5, 333);
        s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);
        ASSERT_TRUE(QFile::exists(roadGridPath()));
        const auto saved = loadRoadGridLayout(roadGridPath());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->order[5], 1);
        EXPECT_EQ(saved->width[5], 333);
        header->moveSection(0, 5); // moved while the page is away...
        s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
        EXPECT_EQ(header->visualIndex(5), 0); // ...the file's layout comes back
        screen_->close();
        screen_.reset();
    }
    openOnHistory();
    EXPECT_EQ(grid().horizontalHeader()->visualIndex(5), 0);
    EXPECT_EQ(grid().horizontalHeader()->sectionSize(5), 333);
}

TEST_F(RoadGrid, MissingOrDamagedLayoutFileGivesTheDesignLayout)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("rdgridO1=1\nrdgridO2=1\n"),
        QByteArray("rdgridO1=6\nrdgridO2=5\nrdgridO3=4\nrdgridO4=3\nrdgridO5=2\nrdgridO6=1\n"
                   "rdgridW1=80\nrdgridW2=80\nrdgridW3=80\nrdgridW4=80\nrdgridW5=80\nrdgridW6=-4\n"),
        QByteArray("\xff\xfe\x00garbage\n", 11),
    };
    for (const QByteArray& bytes : cases) {
        if (bytes.isNull())
            QFile::remove(roadGridPath());
        else
            writeRoadGrid(bytes);
        ScriptedRoadScreen& s = openOnHistory();
        const RoadGridLayout shownLayout = grid().currentLayout();
        const RoadGridLayout design = RoadDetailGrid::designLayout();
        EXPECT_EQ(shownLayout.order, design.order) << bytes.toStdString();
        for (int c = 0; c < RoadGridLayout::kColumns - 1; ++c) // the last one takes what is left
            EXPECT_EQ(shownLayout.width[size_t(c)], design.width[size_t(c)]) << bytes.toStdString();
        s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage); // leaving writes a good file
        EXPECT_TRUE(loadRoadGridLayout(roadGridPath())) << bytes.toStdString();
        screen_.reset();
    }
}

} // namespace
} // namespace roads::test
