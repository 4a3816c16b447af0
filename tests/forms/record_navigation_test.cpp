// The record navigation bar without its buttons: the position flags at both ends and through a
// filter that passes nothing, Add/Store and Edit/Revert with their modes, a new record reverted
// away, a store another user's change refuses, and deleting the current record.

#include "forms_fixture.h"

#include "forms/record_navigation.h"

#include "data/data_error.h"
#include "data/expression.h"
#include "data/workspace.h"

namespace forms::test {
namespace {

class RecordNavigationTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        createTownships(); // AMS, BTH, CLY, DOV in code order
        town_ = &workspace().open({QStringLiteral("town"), QStringLiteral("town"), QStringLiteral("tunit"), {}});
        town_->setBuffering(data::Buffering::Table);
        nav_ = std::make_unique<RecordNavigation>(workspace(), QStringLiteral("town"));
        nav_->move(QStringLiteral("TOP"));
    }

    QString unit() const { return town_->eof() ? QStringLiteral("<eof>") : trimmed(town_->value(QStringLiteral("unit"))); }
    QString fileUnitAt(int64_t recno) const
    {
        data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
        return fresh.go(recno) ? trimmed(fresh.value(QStringLiteral("unit"))) : QStringLiteral("<none>");
    }
    int64_t fileRecords() const
    {
        data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
        return fresh.recordCount();
    }

    data::Cursor* town_ = nullptr;
    std::unique_ptr<RecordNavigation> nav_;
};

// Each row: a filter (empty: none), then moves from the first record, then where the bar stands.
TEST_F(RecordNavigationTest, MovesSetTheTopAndEndFlags)
{
    struct Case {
        const char* filter;
        std::vector<const char*> moves;
        const char* shown;
        bool top;
        bool end;
    };
    const Case cases[] = {
        {"", {"TOP"}, "AMS", true, false},
        {"", {"END"}, "DOV", false, true},
        {"", {"TOP", "NEXT"}, "BTH", false, false},
        // Previous on the first record: top flag, the first record still shown.
        {"", {"TOP", "PREV"}, "AMS", true, false},
        {"", {"TOP", "PREV", "PREV"}, "AMS", true, false},
        {"", {"TOP", "PREV", "NEXT"}, "BTH", false, false},
        // Next on the last record goes past the end: no record current.
        {"", {"END", "NEXT"}, "<eof>", false, true},
        {"", {"END", "NEXT", "NEXT"}, "<eof>", false, true},
        {"", {"END", "NEXT", "PREV"}, "DOV", false, false},
        // The words are sought anywhere in the text, without regard to case.
        {"", {"cmdNext_click"}, "BTH", false, false},
        {"", {"go to end"}, "DOV", false, true},
        // A filter decides what is first and last.
        {"state = 'OH' .AND. unit <> 'AMS'", {"TOP"}, "BTH", true, false},
        {"state = 'OH' .AND. unit <> 'DOV'", {"END", "NEXT"}, "<eof>", false, true},
        // A filter that passes nothing: both flags from Top, and no move leaves past the end.
        {"state = 'XX'", {"TOP"}, "<eof>", true, true},
        {"state = 'XX'", {"TOP", "NEXT"}, "<eof>", true, true},
        {"state = 'XX'", {"TOP", "PREV"}, "<eof>", true, true},
        {"state = 'XX'", {"END"}, "<eof>", false, true},
    };
    for (const Case& c : cases) {
        std::string trace = std::string(*c.filter ? c.filter : "no filter") + ":";
        for (const char* m : c.moves)
            trace += std::string(" ") + m;
        SCOPED_TRACE(trace);
        if (*c.filter)
            town_->setFilterExpression(QString::fromLatin1(c.filter), workspace().context(QStringLiteral("town")));
        else
            town_->clearFilter();
        nav_->move(QStringLiteral("TOP"));
        int refreshes = 0;
        const auto connection = QObject::connect(nav_.get(), &RecordNavigation::navigationChanged, [&] { ++refreshes; });
        for (const char* m : c.moves)
            EXPECT_TRUE(nav_->move(QString::fromLatin1(m)));
        QObject::disconnect(connection);
        EXPECT_EQ(refreshes, int(c.moves.size()));
        EXPECT_EQ(unit(), QString::fromLatin1(c.shown));
        EXPECT_EQ(nav_->atTop(), c.top);
        EXPECT_EQ(nav_->atEnd(), c.end);
        EXPECT_EQ(nav_->hasRecord(), QString::fromLatin1(c.shown) != QLatin1String("<eof>"));
    }
}

TEST_F(RecordNavigationTest, MoveWithoutATableOrADirectionDoesNothing)
{
    town_->skip();
    EXPECT_FALSE(nav_->move(QStringLiteral("sideways")));
    EXPECT_EQ(unit(), QStringLiteral("BTH"));
    RecordNavigation none(workspace(), QStringLiteral("rdmast"));
    EXPECT_FALSE(none.move(QStringLiteral("TOP")));
    EXPECT_FALSE(none.append());
    EXPECT_EQ(unit(), QStringLiteral("BTH"));
}

TEST_F(RecordNavigationTest, AddStoresANewRecordAndReturnsToViewMode)
{
    int positioned = 0;
    QObject::connect(nav_.get(), &RecordNavigation::positionCursor, [&] { ++positioned; });
    nav_->move(QStringLiteral("NEXT")); // BTH
    nav_->add();
    EXPECT_TRUE(nav_->editing());
    EXPECT_TRUE(nav_->adding());
    EXPECT_FALSE(nav_->atTop());
    EXPECT_FALSE(nav_->browseEnabled());
    EXPECT_EQ(positioned, 1);
    EXPECT_EQ(nav_->revertTable(), QStringLiteral("town"));
    town_->setValue(QStringLiteral("unit"), txt("EAS"));
    town_->setValue(QStringLiteral("tname"), txt("East Township"));
    EXPECT_EQ(fileRecords(), 4); // pending until stored

    nav_->add(); // Store
    EXPECT_FALSE(nav_->editing());
    EXPECT_FALSE(nav_->adding());
    EXPECT_TRUE(nav_->browseEnabled());
    EXPECT_EQ(positioned, 1); // storing does not move the focus
    EXPECT_EQ(fileRecords(), 5);
    EXPECT_EQ(fileUnitAt(5), QStringLiteral("EAS"));
    EXPECT_EQ(unit(), QStringLiteral("EAS"));
    EXPECT_FALSE(town_->hasPendingChanges());
}

TEST_F(RecordNavigationTest, RevertReturnsToTheEditedRecordWithTheFileUnchanged)
{
    int positioned = 0;
    QObject::connect(nav_.get(), &RecordNavigation::positionCursor, [&] { ++positioned; });
    nav_->move(QStringLiteral("NEXT"));
    nav_->move(QStringLiteral("NEXT")); // CLY, record 2 of the file
    const int64_t edited = town_->recno();
    nav_->edit();
    EXPECT_TRUE(nav_->editing());
    EXPECT_FALSE(nav_->adding());
    EXPECT_EQ(nav_->revertPosition(), edited);
    EXPECT_EQ(positioned, 1);
    town_->setValue(QStringLiteral("city"), txt("Changed"));
    town_->skip(); // a move while editing must not lose the way back
    nav_->edit(); // Revert
    EXPECT_FALSE(nav_->editing());
    EXPECT_EQ(positioned, 2); // the focus moves after a revert too
    EXPECT_EQ(town_->recno(), edited);
    EXPECT_EQ(trimmed(town_->value(QStringLiteral("city"))), QStringLiteral("Clay Center"));
    EXPECT_FALSE(town_->hasPendingChanges());
}

// A new record reverted away: back to the record shown before Add; when Add started past the
// end, that position no longer exists and the first record is shown.
TEST_F(RecordNavigationTest, ANewRecordRevertedAwayLeavesNoTrace)
{
    struct Case {
        const char* before; // moves before Add
        const char* shownAfter;
    };
    const Case cases[] = {
        {"NEXT", "BTH"},
        {"END", "DOV"},
        {"END NEXT", "AMS"}, // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        nav_->move(QStringLiteral("TOP"));
        for (const QString& m : QString::fromLatin1(c.before).split(QLatin1Char(' ')))
            nav_->move(m);
        nav_->add();
        ASSERT_TRUE(nav_->adding());
        town_->setValue(QStringLiteral("unit"), txt("NEW"));
        nav_->edit(); // Revert
        EXPECT_FALSE(nav_->editing());
        EXPECT_FALSE(nav_->adding());
        EXPECT_EQ(unit(), QString::fromLatin1(c.shownAfter));
        EXPECT_FALSE(nav_->atEnd());
        EXPECT_EQ(town_->count(), 4);
        EXPECT_EQ(fileRecords(), 4);
        EXPECT_FALSE(town_->seek(txt("NEW")));
    }
}

TEST_F(RecordNavigationTest, TheGridTableIsStoredAndRevertedWithTheRecord)
{
    create(QStringLiteral("hist"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("note", 20)});
    data::Cursor& hist = workspace().openPath(QStringLiteral("hist"), tablePath(QStringLiteral("hist")));
    hist.setBuffering(data::Buffering::Table);
    nav_->setGridTable(QStringLiteral("hist"));

    nav_->edit();
    hist.appendBlank();
    hist.setValue(QStringLiteral("note"), txt("reverted"));
    nav_->edit(); // Revert
    EXPECT_EQ(hist.count(), 0);

    nav_->edit();
    hist.appendBlank();
    hist.setValue(QStringLiteral("note"), txt("stored"));
    nav_->add(); // Store
    EXPECT_FALSE(nav_->editing());
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("hist")), nullptr);
    ASSERT_EQ(fresh.recordCount(), 1);
    fresh.goTop();
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("note"))), QStringLiteral("stored"));
}

// Another user changed the record meanwhile: the store is refused, the bar stays in edit mode
// with the changes pending, and a notice says why; a revert then shows the other user's values.
TEST_F(RecordNavigationTest, ARefusedStoreKeepsEditMode)
{
    nav_->edit(); // AMS
    town_->setValue(QStringLiteral("city"), txt("Mine"));
    {
        data::Cursor other(QStringLiteral("other"), tablePath(QStringLiteral("town")), nullptr);
        other.setBuffering(data::Buffering::Row);
        ASSERT_TRUE(other.go(town_->recno()));
        other.setValue(QStringLiteral("city"), txt("Theirs"));
        ASSERT_TRUE(other.commit());
    }
    Notices::instance().clear();
    nav_->add(); // Store
    EXPECT_TRUE(nav_->editing());
    EXPECT_TRUE(town_->hasPendingChanges());
    ASSERT_EQ(Notices::instance().history().size(), 1);
    EXPECT_TRUE(Notices::instance().last().contains(QStringLiteral("not stored")));
    EXPECT_EQ(trimmed(town_->value(QStringLiteral("city"))), QStringLiteral("Mine"));

    nav_->edit(); // Revert
    EXPECT_FALSE(nav_->editing());
    EXPECT_EQ(trimmed(town_->value(QStringLiteral("city"))), QStringLiteral("Theirs"));
}

// The grid table's row was changed by another user: the record's table is not written either,
// both keep their changes and the bar stays in edit mode; the same store over any list of tables.
TEST_F(RecordNavigationTest, AStoreTheGridTableRefusesWritesNeitherTable)
{
    create(QStringLiteral("hist"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("note", 20)});
    {
        data::Cursor seed(QStringLiteral("seed"), tablePath(QStringLiteral("hist")), nullptr);
        addRecord(seed, {{"unit", txt("AMS")}, {"note", txt("as read")}});
    }
    data::Cursor& hist = workspace().openPath(QStringLiteral("hist"), tablePath(QStringLiteral("hist")));
    hist.setBuffering(data::Buffering::Table);
    nav_->setGridTable(QStringLiteral("hist"));
    auto noteOnFile = [this] {
        data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("hist")), nullptr);
        fresh.goTop();
        return trimmed(fresh.value(QStringLiteral("note")));
    };
    auto cityOnFile = [this](int64_t recno) {
        data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
        return fresh.go(recno) ? trimmed(fresh.value(QStringLiteral("city"))) : QStringLiteral("<none>");
    };

    nav_->edit(); // AMS
    const int64_t ams = town_->recno();
    town_->setValue(QStringLiteral("city"), txt("Mine"));
    hist.goTop();
    hist.setValue(QStringLiteral("note"), txt("mine"));
    {
        data::Cursor other(QStringLiteral("other"), tablePath(QStringLiteral("hist")), nullptr);
        other.goTop();
        other.setValue(QStringLiteral("note"), txt("theirs"));
    }
    Notices::instance().clear();
    nav_->add(); // Store
    EXPECT_TRUE(nav_->editing());
    EXPECT_EQ(cityOnFile(ams), QStringLiteral("Amesville")) << "the record's table stays unwritten";
    EXPECT_EQ(noteOnFile(), QStringLiteral("theirs"));
    EXPECT_TRUE(town_->hasPendingChanges());
    EXPECT_TRUE(hist.hasPendingChanges());
    ASSERT_EQ(Notices::instance().history().size(), 1);
    EXPECT_TRUE(Notices::instance().last().contains(QStringLiteral("not stored")));

    // The same through a list of tables, in either order.
    for (const QStringList& order : {QStringList{"town", "hist"}, QStringList{"hist", "town"}}) {
        const StoreResult r = nav_->storeTables(order);
        EXPECT_FALSE(r.ok) << order.join(',').toStdString();
        EXPECT_EQ(cityOnFile(ams), QStringLiteral("Amesville")) << order.join(',').toStdString();
    }

    hist.revertAll();
    hist.goTop();
    hist.setValue(QStringLiteral("note"), txt("mine after theirs"));
    nav_->add(); // Store again: both go in
    EXPECT_FALSE(nav_->editing());
    EXPECT_EQ(cityOnFile(ams), QStringLiteral("Mine"));
    EXPECT_EQ(noteOnFile(), QStringLiteral("mine after theirs"));
}

TEST_F(RecordNavigationTest, EditNeedsASelectedTableAndACurrentRecord)
{
    workspace().select(QString());
    if (workspace().selected().isEmpty()) {
        nav_->edit();
        EXPECT_FALSE(nav_->editing());
    }
    workspace().select(QStringLiteral("town"));
    nav_->move(QStringLiteral("END"));
    nav_->move(QStringLiteral("NEXT"));
    nav_->edit(); // past the end there is nothing to edit
    EXPECT_FALSE(nav_->editing());
    EXPECT_FALSE(nav_->hasRecord());
}

TEST_F(RecordNavigationTest, DeleteHidesTheRecordAndShowsTheNextOne)
{
    nav_->move(QStringLiteral("NEXT")); // BTH
    ASSERT_TRUE(nav_->deleteCurrent());
    EXPECT_EQ(unit(), QStringLiteral("CLY"));
    EXPECT_EQ(town_->count(), 3);
    EXPECT_FALSE(town_->hasPendingChanges()); // stored at once, not left for a revert
    nav_->move(QStringLiteral("END"));
    ASSERT_TRUE(nav_->deleteCurrent()); // the last one: the new last is shown
    EXPECT_EQ(unit(), QStringLiteral("CLY"));
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
    fresh.setHideDeleted(true);
    EXPECT_EQ(fresh.count(), 2);
}

} // namespace
} // namespace forms::test
