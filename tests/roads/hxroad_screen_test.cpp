// The road section screen through its bar and its menus: new sections with their numbers,
// editing, storing and reverting, the duplicate, the truck percentage and the lookups.

#include "hxroad_fixture.h"
#include "support/text_in_sight.h"

#include "forms/browse_filter_store.h"
#include "roads/road_registration.h"

#include "frame/screen_registry.h"

#include "forms/notices.h"

namespace roads::test {
namespace {

using RoadScreen = RoadScreenFixture;

TEST_F(RoadScreen, OpensOnTheFirstSectionInViewMode)
{
    ScriptedRoadScreen& s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("RDMAST"));
    ASSERT_EQ(s.pages()->count(), 3);
    EXPECT_EQ(s.pages()->tabText(0), QStringLiteral("Road Section"));
    EXPECT_EQ(s.pages()->tabText(1), QStringLiteral("History"));
    EXPECT_EQ(s.pages()->tabText(2), QStringLiteral("GPS"));
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("3"));
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("CR 14"));
    EXPECT_EQ(shown("ROUTE2"), QStringLiteral("CR 14"));
    EXPECT_EQ(shown("LENGTH1"), QStringLiteral("1,250.50"));
    EXPECT_EQ(s.findChild<QPlainTextEdit*>(QStringLiteral("NOTES1"))->toPlainText(),
              QStringLiteral("Resurfaced 2019; culvert at log 1.2 needs a look."));
    EXPECT_FALSE(editing());
    EXPECT_TRUE(edit("ROUTE1")->isReadOnly());
    // The GPS buttons keep their places but are not available; Browse is, in view mode.
    for (QPushButton* b : s.gpsButtons())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(s.gpsButtons().size(), 4);
    EXPECT_TRUE(s.navbar()->browseButton()->isEnabled());
}

TEST_F(RoadScreen, NavigationShowsEachSectionWithItsHistory)
{
    ScriptedRoadScreen& s = open();
    EXPECT_EQ(s.historyModel()->rowCount(), 2);
    clickNext();
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("CR 22"));
    EXPECT_EQ(s.headrec(), 2);
    EXPECT_EQ(s.detrec(), 0);
    EXPECT_EQ(s.historyModel()->rowCount(), 1);
    clickNext();
    EXPECT_EQ(s.historyModel()->rowCount(), 0);
    clickNext(); // past the last: nothing to edit or duplicate
    EXPECT_TRUE(rdmast().eof());
    EXPECT_FALSE(s.navbar()->editButton()->isEnabled());
    rightClick(s.pages()->widget(RoadSectionScreen::SectionPage));
    ASSERT_EQ(s.enabledSeen.size(), 1);
    EXPECT_EQ(s.enabledSeen.front(), QList<bool>{false});
}

TEST_F(RoadScreen, NewSectionIsNumberedAtOnceAndStored)
{
    ScriptedRoadScreen& s = open();
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    clickAdd();
    ASSERT_TRUE(editing());
    EXPECT_TRUE(s.navigation().adding());
    EXPECT_EQ(s.pages()->currentIndex(), int(RoadSectionScreen::SectionPage));
    EXPECT_EQ(s.focusWidget(), edit("ROUTE1"));
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("13"));
    EXPECT_EQ(s.currec(), 13);
    EXPECT_EQ(s.origrec(), 0);
    EXPECT_EQ(s.historyModel()->rowCount(), 0);
    type("ROUTE1", QStringLiteral("TR 9"));
    type("ROADNAME1", QStringLiteral("Hollow Rd"));
    clickAdd();
    EXPECT_FALSE(editing());
    const auto stored = storedSection(13);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->route, QStringLiteral("TR 9"));
    EXPECT_EQ(storedSections().size(), 4u);
}

TEST_F(RoadScreen, RevertingANewSectionReturnsToTheSectionShownBeforeAndKeepsItsNumberOutOfUse)
{
    ScriptedRoadScreen& s = open();
    clickNext();
    clickAdd();
    ASSERT_EQ(shown("RECNUM1"), QStringLiteral("13"));
    type("ROUTE1", QStringLiteral("GONE"));
    clickEdit(); // revert
    EXPECT_FALSE(editing());
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("CR 22"));
    EXPECT_EQ(s.focusWidget(), edit("ROUTE1"));
    EXPECT_EQ(storedSections().size(), 3u);
    EXPECT_FALSE(storedSection(13));
    clickAdd();
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("14"));
}

TEST_F(RoadScreen, EditThenRevertPutsBackWhatWasThereAndEditThenStoreKeepsIt)
{
    ScriptedRoadScreen& s = open();
    clickEdit();
    ASSERT_TRUE(editing());
    EXPECT_EQ(s.origrec(), 9);
    EXPECT_EQ(s.detrec(), 1); // the section's first history row
    EXPECT_FALSE(edit("ROUTE1")->isReadOnly());
    EXPECT_TRUE(edit("ROUTE2")->isReadOnly()); // the History page only shows
    type("ROUTE1", QStringLiteral("CR 99"));
    clickEdit();
    EXPECT_FALSE(editing());
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("CR 14"));
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 14"));

    clickEdit();
    type("ROUTE1", QStringLiteral("CR 99"));
    clickAdd();
    EXPECT_FALSE(editing());
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 99"));
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("3"));

    // With the History page in front the focus goes to its route, which only shows.
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    clickEdit();
    EXPECT_EQ(s.pages()->currentIndex(), int(RoadSectionScreen::HistoryPage));
    EXPECT_EQ(s.focusWidget(), edit("ROUTE2"));
    EXPECT_TRUE(edit("ROUTE2")->isReadOnly());
}

// Dates typed in their usual forms are stored; one that is no date stays as typed, is named
// by its caption, and is not stored over until it is mended.
TEST_F(RoadScreen, TypedDatesInTheUsualFormsAreStoredAndAnUnreadableOneKeptAsTyped)
{
    open();
    clickEdit();
    type("INDATE1", QStringLiteral("06012026"));
    EXPECT_EQ(rdmast().value(QStringLiteral("indate")).asDate(), QDate(2026, 6, 1));
    EXPECT_EQ(shown("INDATE1"), QStringLiteral("06/01/2026"));
    type("INDATE1", QStringLiteral("6/1/27"));
    EXPECT_EQ(rdmast().value(QStringLiteral("indate")).asDate(), QDate(2027, 6, 1));

    type("INDATE1", QStringLiteral("13452026"));
    EXPECT_EQ(shown("INDATE1"), QStringLiteral("13452026")) << "what was typed stays";
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Inspection Date: \"13452026\" is not a date; type it as MM/DD/YYYY"));
    EXPECT_EQ(rdmast().value(QStringLiteral("indate")).asDate(), QDate(2027, 6, 1));
    type("ROUTE1", QStringLiteral("CR 98")); // the focus moves on; the date is still wrong
    clickAdd();
    EXPECT_TRUE(editing()) << "nothing is stored over a date still being typed";
    EXPECT_EQ(shown("INDATE1"), QStringLiteral("13452026"));
    EXPECT_EQ(screen().focusWidget(), edit("INDATE1"));

    type("INDATE1", QStringLiteral("7/4/26"));
    clickAdd();
    EXPECT_FALSE(editing());
    auto c = openCursor(roadSectionSchema(), data::Buffering::None);
    c->go(rdmast().recno());
    EXPECT_EQ(c->value(QStringLiteral("indate")).asDate(), QDate(2026, 7, 4));
    EXPECT_EQ(rtrimmed(c->value(QStringLiteral("route")).asText()), QStringLiteral("CR 98"));
}

TEST_F(RoadScreen, AddRemovesTheFilterButKeepsTheOrder)
{
    ScriptedRoadScreen& s = open();
    rdmast().setOrder(QStringLiteral("roadname"));
    rdmast().setFilterExpression(QStringLiteral("route = \"CR 22\""), ws().context(QStringLiteral("rdmast")));
    rdmast().goTop();
    ASSERT_EQ(rdmast().count(), 1);
    clickAdd();
    ASSERT_TRUE(editing());
    EXPECT_TRUE(rdmast().filterText().isEmpty());
    EXPECT_EQ(rdmast().order().toLower(), QStringLiteral("roadname"));
    clickAdd();
    EXPECT_EQ(rdmast().count(), 4);
    (void)s;
}

// Another user stored the same section meanwhile: the store is refused, the screen stays in
// edit mode with what was typed, and revert shows the other user's value.
TEST_F(RoadScreen, RefusedStoreStaysInEditModeWithANotice)
{
    ScriptedRoadScreen& s = open();
    clickEdit();
    type("ROUTE1", QStringLiteral("MINE"));
    {
        auto other = openCursor(roadSectionSchema(), data::Buffering::Row);
        other->goTop();
        other->setValue(QStringLiteral("route"), txt("THEIRS"));
        ASSERT_TRUE(other->commit());
    }
    forms::Notices::instance().clear();
    clickAdd();
    EXPECT_TRUE(editing());
    EXPECT_FALSE(forms::Notices::instance().last().isEmpty());
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("MINE"));
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("THEIRS"));
    clickEdit();
    EXPECT_FALSE(editing());
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("THEIRS"));
    (void)s;
}

// Another user changed the section's history row meanwhile: the section is not stored either,
// and the screen stays in edit mode with what was typed and the history change pending.
TEST_F(RoadScreen, AStoreTheHistoryRefusesStoresNothingOfTheSection)
{
    open();
    clickEdit();
    type("ROUTE1", QStringLiteral("MINE"));
    data::Cursor& hist = ws().cursor(QStringLiteral("rdhist"));
    ASSERT_TRUE(hist.go(1)); // section 3's first row
    hist.setValue(QStringLiteral("comments"), txt("Mine"));
    {
        auto other = openCursor(roadHistorySchema(), data::Buffering::None);
        ASSERT_TRUE(other->go(1));
        other->setValue(QStringLiteral("comments"), txt("Theirs"));
    }
    forms::Notices::instance().clear();
    clickAdd();
    EXPECT_TRUE(editing());
    EXPECT_FALSE(forms::Notices::instance().last().isEmpty());
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("MINE"));
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 14")) << "the section waits for its history";
    EXPECT_TRUE(hist.hasPendingChanges());
    EXPECT_TRUE(rdmast().hasPendingChanges());
}

// Revert drops this screen's pending changes, never those of another screen in the same set.
TEST_F(RoadScreen, RevertLeavesOtherScreensTablesAlone)
{
    open();
    data::Cursor& town = ws().open({QStringLiteral("town"), QStringLiteral("town"), QString(), QString()});
    town.setBuffering(data::Buffering::Table);
    town.goTop();
    town.setValue(QStringLiteral("tname"), txt("PENDING ELSEWHERE"));
    clickEdit();
    type("ROUTE1", QStringLiteral("CR 99"));
    clickEdit();
    EXPECT_TRUE(town.hasPendingChanges());
    EXPECT_EQ(rtrimmed(town.value(QStringLiteral("tname")).asText()), QStringLiteral("PENDING ELSEWHERE"));
}

TEST_F(RoadScreen, DuplicateFromViewModeEditsACopyUnderANumberOfItsOwn)
{
    ScriptedRoadScreen& s = open();
    s.answers = {1};
    rightClick(s.pages()->widget(RoadSectionScreen::SectionPage));
    ASSERT_EQ(s.menus.size(), 1);
    EXPECT_EQ(s.menus.front(), QStringList{RoadSectionScreen::kDuplicateEntry});
    ASSERT_TRUE(editing());
    EXPECT_FALSE(s.navigation().adding());
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("13"));
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("CR 14"));
    EXPECT_EQ(s.historyModel()->rowCount(), 0); // the source's history stays with the source

    // Every field, memos included, except the number.
    auto file = openCursor(roadSectionSchema(), data::Buffering::None);
    ASSERT_TRUE(file->go(1));
    std::vector<data::Value> source;
    for (int i = 0; i < int(file->fields().size()); ++i) source.push_back(file->value(i));
    ASSERT_TRUE(file->go(4));
    const int number = file->fieldIndex(QStringLiteral("recnum"));
    for (int i = 0; i < int(file->fields().size()); ++i) {
        if (i == number)
            EXPECT_EQ(recnumOf(*file), 13);
        else
            EXPECT_EQ(file->value(i), source[size_t(i)]) << file->fields().at(size_t(i)).name;
    }
    type("ROUTE1", QStringLiteral("CR 14A"));
    clickAdd();
    EXPECT_EQ(storedSection(13)->route, QStringLiteral("CR 14A"));
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 14"));
}

// From edit mode the copy takes what is being typed, the source is stored with it, and the
// screen is back in view mode on the source.
TEST_F(RoadScreen, DuplicateFromEditModeStoresBothAndShowsTheSource)
{
    ScriptedRoadScreen& s = open();
    clickEdit();
    edit("ROUTE1")->setFocus();
    edit("ROUTE1")->selectAll();
    QTest::keyClicks(edit("ROUTE1"), QStringLiteral("CR 15"));
    s.answers = {1};
    rightClick(s.pages());
    EXPECT_FALSE(editing());
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("3"));
    EXPECT_EQ(storedSection(3)->route, QStringLiteral("CR 15"));
    ASSERT_TRUE(storedSection(13));
    EXPECT_EQ(storedSection(13)->route, QStringLiteral("CR 15"));
}

// From add mode the new section is stored with its copy, and stays the one shown.
TEST_F(RoadScreen, DuplicateWhileAddingStoresTheNewSectionAndShowsIt)
{
    ScriptedRoadScreen& s = open();
    clickNext();
    clickAdd();
    ASSERT_EQ(s.currec(), 13);
    type("ROUTE1", QStringLiteral("TR 40"));
    s.answers = {1};
    rightClick(s.pages()->widget(RoadSectionScreen::SectionPage));
    EXPECT_FALSE(editing());
    EXPECT_EQ(shown("RECNUM1"), QStringLiteral("13"));
    ASSERT_TRUE(storedSection(13));
    ASSERT_TRUE(storedSection(14));
    EXPECT_EQ(storedSection(13)->route, QStringLiteral("TR 40"));
    EXPECT_EQ(storedSection(14)->route, QStringLiteral("TR 40"));
}

TEST_F(RoadScreen, DuplicateMenuOnlyOnTheSurfaces)
{
    ScriptedRoadScreen& s = open();
    struct Case {
        const char* where;
        QWidget* target;
        bool menu;
    };
    const Case cases[] = {
        {"Road Section page", s.pages()->widget(RoadSectionScreen::SectionPage), true},
        {"History page", s.pages()->widget(RoadSectionScreen::HistoryPage), true},
        {"screen", &s, true},
        {"GPS page", s.pages()->widget(RoadSectionScreen::GpsPage), false},
        {"a GPS button", s.gpsButtons().front(), false},
        {"a bar button", s.navbar()->nextButton(), false},
    };
    for (const Case& c : cases) {
        s.menus.clear();
        if (c.target == &s)
            rightClick(&s, QPoint(4, 4));
        else
            rightClick(c.target);
        EXPECT_EQ(s.menus.size(), c.menu ? 1 : 0) << c.where;
    }
    EXPECT_FALSE(editing());
    EXPECT_EQ(storedSections().size(), 3u);
}

TEST_F(RoadScreen, TruckPercentageAboveOneHundredIsRefused)
{
    ScriptedRoadScreen& s = open();
    clickEdit();
    struct Case {
        const char* typed;
        bool refused;
        int stored;
    };
    for (const Case c : {Case{"100", false, 100}, Case{"101", true, 100}, Case{"0", false, 0}, Case{"999", true, 0}}) {
        forms::Notices::instance().clear();
        QLineEdit* pct = edit("TRUCKPCT1");
        pct->setFocus();
        pct->selectAll();
        QTest::keyClicks(pct, QString::fromLatin1(c.typed));
        edit("ADT1")->setFocus(); // leave the field
        QApplication::processEvents();
        EXPECT_EQ(forms::Notices::instance().last() == RoadSectionScreen::kPercentTooHigh, c.refused) << c.typed;
        EXPECT_EQ(wholeNumber(rdmast().value(QStringLiteral("truckpct"))), c.stored) << c.typed;
        if (c.refused)
            EXPECT_EQ(s.focusWidget(), pct) << c.typed;
    }
    // A sign is not taken at all.
    QLineEdit* pct = edit("TRUCKPCT1");
    pct->setFocus();
    pct->selectAll();
    QTest::keyClicks(pct, QStringLiteral("-5"));
    EXPECT_FALSE(pct->text().contains(QLatin1Char('-')));
}

TEST_F(RoadScreen, TwoUsersAddingAtOnceGetDifferentNumbers)
{
    open();
    data::Workspace second(globals());
    ScriptedRoadScreen other(nullptr, &second);
    other.show();
    clickAdd();
    other.navbar()->addButton()->click();
    const int64_t mine = screen().currec();
    const int64_t theirs = other.currec();
    EXPECT_EQ(mine, 13);
    EXPECT_EQ(theirs, 14);
    clickAdd();
    other.navbar()->addButton()->click();
    EXPECT_TRUE(storedSection(13));
    EXPECT_TRUE(storedSection(14));
    other.close();
}

TEST_F(RoadScreen, LookupsFollowTheMode)
{
    ScriptedRoadScreen& s = open();
    auto& notices = forms::Notices::instance();
    // View mode: nothing at all.
    notices.clear();
    edit("TWP1")->setFocus();
    pressKey(edit("TWP1"), Qt::Key_F5);
    EXPECT_TRUE(notices.history().isEmpty());
    EXPECT_TRUE(shownLists().isEmpty());

    clickEdit();
    // Not a text box.
    s.findChild<QPlainTextEdit*>(QStringLiteral("NOTES1"))->setFocus();
    pressKey(s.findChild<QPlainTextEdit*>(QStringLiteral("NOTES1")), Qt::Key_F5);
    EXPECT_EQ(notices.last(), forms::Screen::kPlaceCursor);
    // A field that no list serves.
    edit("LENGTH1")->setFocus();
    pressKey(edit("LENGTH1"), Qt::Key_F5);
    EXPECT_EQ(notices.last(), QStringLiteral("Popup selection is not available for this field"));
    EXPECT_EQ(globals().find(QStringLiteral("popfield1"))->asText(), QStringLiteral("rdmast.length"));

    // The History page's route only shows the section: no list for it.
    pickWhenShown(-1); // should a list open after all, it is closed again
    s.pages()->setCurrentIndex(RoadSectionScreen::HistoryPage);
    edit("ROUTE2")->setFocus();
    pressKey(edit("ROUTE2"), Qt::Key_F5);
    EXPECT_EQ(notices.last(), QStringLiteral("Popup selection is not available for this field"));
    EXPECT_TRUE(shownLists().isEmpty());
    s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);

    // The township list writes the code into the section and nothing else.
    pickWhenShown(0);
    edit("TWP1")->setFocus();
    pressKey(edit("TWP1"), Qt::Key_F5);
    ASSERT_EQ(shownLists().size(), 1);
    EXPECT_EQ(shown("TWP1"), QStringLiteral("HAR"));
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("CR 14"));
    clickAdd();
    auto file = openCursor(roadSectionSchema(), data::Buffering::None);
    file->go(1);
    EXPECT_EQ(rtrimmed(file->value(QStringLiteral("twp")).asText()), QStringLiteral("HAR"));
}

TEST_F(RoadScreen, LookupFieldsShowTheirStatusText)
{
    ScriptedRoadScreen& s = open();
    auto* status = s.findChild<QLabel*>(QStringLiteral("statusLine"));
    ASSERT_NE(status, nullptr);
    struct Case {
        const char* control;
        const char* text;
    };
    for (const Case c : {Case{"ROUTE1", "Press F10 or RIGHT MOUSE CLICK to select "},
                         Case{"TWP1", "Press F10 or RIGHT MOUSE CLICK for Popup of Townships"},
                         Case{"SNROUTE1", "Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes"},
                         Case{"LENGTH1", ""}}) {
        edit(c.control)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(status->text(), QString::fromLatin1(c.text)) << c.control;
    }
}

} // namespace
} // namespace roads::test

namespace roads::test {
namespace {

using RoadScreenStore = RoadScreenFixture;

// A new section takes the browse filter off the screen's table but never out of the store: the
// road row keeps the filter and order the browse dialog last wrote, and no store appears.
TEST_F(RoadScreenStore, AddLeavesTheStoredRoadFilterAlone)
{
    const QString store = QDir(folder()).filePath(QStringLiteral("Dfilter.dbf"));
    open();
    clickAdd();
    clickEdit();
    EXPECT_FALSE(QFile::exists(store));
    screen_.reset();
    ws().closeAll();

    dbf::TableFile::create(store.toStdString(), forms::filterStoreSchema().fields);
    const QString kept = QStringLiteral("length >= 0 AND UPPER(twp) >= 'HAR'");
    ASSERT_FALSE(forms::BrowseFilterStore(folder()).write(QStringLiteral("Rdmast"), kept, QStringLiteral("route")).failed());
    open();
    rdmast().setOrder(QStringLiteral("route"));
    rdmast().setFilterExpression(kept, ws().context(QStringLiteral("rdmast")));
    clickAdd();
    EXPECT_TRUE(rdmast().filterText().isEmpty());
    const auto row = forms::BrowseFilterStore(folder()).read(QStringLiteral("Rdmast"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->filter, kept);
    EXPECT_EQ(row->order.toLower(), QStringLiteral("route"));
}

TEST_F(RoadScreenStore, RefusedAppendSaysReturningAndStaysInViewMode)
{
    // An index file of another program beside the table: it opens read-only.
    QFile cdx(QDir(folder()).filePath(QStringLiteral("rdmast.cdx")));
    ASSERT_TRUE(cdx.open(QIODevice::WriteOnly));
    cdx.close();
    open();
    forms::Notices::instance().clear();
    clickAdd();
    EXPECT_FALSE(editing());
    EXPECT_EQ(forms::Notices::instance().last(), RoadSectionScreen::kReturning);
    EXPECT_EQ(storedSections().size(), 3u);
}

// Closing while a new section is pending asks; No drops it (its number stays out of use),
// Yes stores it, Cancel keeps the screen adding it.
TEST_F(RoadScreenStore, ClosingWhileAddingAsksWhetherToStore)
{
    struct Case {
        forms::MessageAnswer answer;
        bool kept;
    };
    for (const Case c : {Case{forms::MessageAnswer::No, false}, Case{forms::MessageAnswer::Yes, true}}) {
        open();
        clickAdd();
        const int64_t number = screen().currec();
        type("ROUTE1", QStringLiteral("NEW"));
        seams().messages.clear();
        seams().answers = {c.answer};
        EXPECT_TRUE(screen().close());
        EXPECT_EQ(seams().messages.size(), 1);
        EXPECT_TRUE(seams().messages.value(0).endsWith(QStringLiteral("|Save the changes to this road section before closing?")))
            << seams().messages.value(0).toStdString();
        EXPECT_EQ(storedSection(number).has_value(), c.kept) << number;
        screen_.reset();
    }
    open();
    clickAdd();
    type("ROUTE1", QStringLiteral("KEPT"));
    seams().answers = {forms::MessageAnswer::Cancel};
    EXPECT_FALSE(screen().close());
    EXPECT_TRUE(screen().navigation().adding());
    EXPECT_EQ(shown("ROUTE1"), QStringLiteral("KEPT"));
}

TEST_F(RoadScreenStore, ScreenGoneWhileAddingLeavesNoBlankSection)
{
    open();
    clickAdd();
    ASSERT_TRUE(storedSection(13)); // numbered, so already in the file
    screen_.reset();
    EXPECT_FALSE(storedSection(13));
    EXPECT_EQ(storedSections().size(), 3u);
}

TEST_F(RoadScreenStore, RightClickOnALookupFieldOpensItsList)
{
    open();
    clickEdit();
    pickWhenShown(0);
    QLineEdit* twp = edit("TWP1");
    twp->customContextMenuRequested(twp->rect().center());
    ASSERT_EQ(shownLists().size(), 1);
    EXPECT_EQ(shown("TWP1"), QStringLiteral("HAR"));
}

} // namespace
} // namespace roads::test

namespace roads::test {
namespace {

using RoadScreenMenu = RoadScreenFixture;

TEST_F(RoadScreenMenu, RegisteredUnderItsMenuIdAndOpensOnTheFirstSection)
{
    registerRoadNetwork();
    const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QStringLiteral("hxroad"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, QStringLiteral("Road Sections"));
    entry->open(nullptr);
    RoadSectionScreen* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<RoadSectionScreen*>(w); s && s->isVisible())
            opened = s;
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(opened->findChild<QLineEdit*>(QStringLiteral("ROUTE1"))->text(), QStringLiteral("CR 14"));
    QPointer<RoadSectionScreen> gone = opened;
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(RoadScreen, AClickedFieldsHintShowsInSightOnASmallScreen)
{
    ScriptedRoadScreen& s = open();
    s.resize(800, 600);
    for (const char* control : {"TWP1", "SNROUTE1"}) {
        QTest::mouseClick(edit(control), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit(control));
        testsupport::expectTextInSight(s, edit(control)->statusTip());
    }
}

} // namespace
} // namespace roads::test
