// The township screen: adding, storing and reverting townships through its navigation bar, the
// masks of the code, the phone numbers and the balance, and its one lookup, the city, through
// poptown (which also serves the township report's code bounds).
#include "support/screen_pictures.h"
#include "support/text_in_sight.h"
#include "screens_fixture.h"

#include "roads/town_selection_screen.h"

#include "roads/hxtown.h"
#include "roads/hxtown_masks.h"
#include "roads/township_lookup.h"

#include "frame/family_tables.h"

#include "forms/lookup_context.h"
#include "forms/nav_bar.h"
#include "forms/record_navigation.h"

#include "support/index_check.h"
#include "support/values.h"

#include "data/index_tags.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace roads::test {
namespace {

using testsupport::trimmedRight;

// Works the screen through its named controls and buttons, then checks the table through separate
// cursors, so an expectation on a stored value sees what reached the file and not what the screen
// still holds. Each test starts with two records, HAR and BRK, and calls open() itself, which lets
// it add records or tables before the screen reads them.
class TownScreenTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first: after it the township table is there to be opened.
        // The mail route table is not, so tests that need it call create() themselves.
        ScreensFixture::SetUp();
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        // HAR goes in before BRK on purpose. By code or by name BRK would come first, so a screen
        // that opens on HAR shows that it follows record order.
        addRecord(*town, {{"unit", txt("HAR")}, {"tname", txt("HARMONY TOWNSHIP")}, {"city", txt("HARMONY")}});
        addRecord(*town, {{"unit", txt("BRK")}, {"tname", txt("BROOK TOWNSHIP")}, {"phone", txt("555-201-7788")}});
    }

    // The screen, shown and active so that it has the focus as a user's would.
    TownScreen& open()
    {
        // On a second call the new screen is built before the old one is destroyed, because the
        // assignment deletes the old one last. A test that wants a single screen at a time resets
        // screen_ first.
        screen_ = std::make_unique<TownScreen>();
        screen_->show();
        screen_->activateWindow();
        // An ASSERT cannot stand in a function that returns a value, so a window that never
        // becomes active is recorded as a failure and the test goes on. The checks on the focus
        // widget depend on the window being active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    QLineEdit* edit(const char* name) const
    {
        // Looks the control up by its object name. An unknown name gives null, after a recorded
        // failure that says which name was sought.
        auto* e = screen_->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Types into a field as a user would (through its mask) and leaves it with Tab's effect.
    void type(const char* control, const QString& text)
    {
        QLineEdit* e = edit(control);
        e->setFocus();
        // Selecting the old text makes the first key replace it. Without this the keys would go
        // into the existing value, and the mask would judge the two together.
        e->selectAll();
        QTest::keyClicks(e, text);
        // The focus stays in the field, so the value has to be handed to the screen here. Tests
        // that press Add or Edit straight after typing rely on it.
        screen_->writeBack(e);
    }
    // Both buttons change their job with the mode. In view mode Add starts a new township and Edit
    // starts changing the one shown; while editing or adding, Add stores and Edit reverts. A test
    // therefore calls the same helper once to begin and again to finish.
    void clickAdd() { screen_->navbar()->addButton()->click(); }
    void clickEdit() { screen_->navbar()->editButton()->click(); }

    // The townships as the file holds them, read by a cursor of its own, in record order.
    QStringList storedUnits() const
    {
        // A fresh unbuffered cursor sees a new township only once it has been stored, which is how
        // the tests tell a pending record from a written one.
        auto c = openCursor(townshipSchema(), data::Buffering::None);
        QStringList out;
        for (c->goTop(); !c->eof(); c->skip(1))
            out << trimmedRight(c->value(QStringLiteral("unit")).asText());
        return out;
    }
    QString stored(const QString& unit, const char* field) const
    {
        auto c = openCursor(townshipSchema(), data::Buffering::None);
        for (c->goTop(); !c->eof(); c->skip(1)) {
            if (trimmedRight(c->value(QStringLiteral("unit")).asText()) == unit) {
                const data::Value v = c->value(QString::fromLatin1(field));
                // Numbers come back as their exact decimal text, with the decimals of the field: a
                // balance typed as 123456789.5 reads 123456789.50. Other types lose the blanks
                // that pad them to the field's width.
                return v.type() == data::Value::Type::Number ? QString::fromStdString(v.asNumber().toString())
                                                              : trimmedRight(v.toDisplayString());
            }
        }
        return QStringLiteral("<none>");
    }

    void TearDown() override
    {
        // The screen goes before the base fixture is torn down, since it holds the township table
        // open until it is destroyed.
        screen_.reset();
        ScreensFixture::TearDown();
    }

    // Null until open() is called, so edit(), type() and the click helpers need an open screen.
    // Tests reset it early when they want to see what destroying the screen does.
    std::unique_ptr<TownScreen> screen_;
};

TEST_F(TownScreenTest, OpensOnTheFirstTownshipInRecordOrderUnderItsHeading)
{
    TownScreen& s = open();
    EXPECT_EQ(s.objectName(), QStringLiteral("TOWN"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("TOWN"));
    EXPECT_EQ(s.heading()->text(), QStringLiteral("Township Master File"));
    EXPECT_EQ(trimmedRight(edit("UNIT1")->text()), QStringLiteral("HAR"));
    EXPECT_TRUE(edit("UNIT1")->isReadOnly()) << "view mode shows, it does not take input";
    s.navbar()->nextButton()->click();
    EXPECT_EQ(trimmedRight(edit("UNIT1")->text()), QStringLiteral("BRK"));
    EXPECT_EQ(edit("PHONE1")->text(), QStringLiteral("555-201-7788"));
}

TEST_F(TownScreenTest, AddedTownshipIsStoredWithItsCodeInCapitalsAndItsPhoneDashes)
{
    TownScreen& s = open();
    clickAdd();
    // The test stops here if adding did not start, because the fields take no input in view mode
    // and the later failures would only hide this one.
    ASSERT_TRUE(s.navigation().adding());
    EXPECT_EQ(QApplication::focusWidget(), edit("UNIT1")) << "the cursor goes to the township code";
    type("UNIT1", QStringLiteral("mdw"));
    type("TNAME1", QStringLiteral("Meadow Township"));
    type("PHONE1", QStringLiteral("3305550142"));
    // Six digits are an unfinished phone number. The mask still accepts it with the one dash it
    // has earned, and it is stored as 330-555.
    type("FAX1", QStringLiteral("330555"));
    // Nine whole digits are the most the balance mask takes, so this value sits at its upper
    // limit.
    type("BALANCE1", QStringLiteral("123456789.5"));
    EXPECT_EQ(edit("UNIT1")->text(), QStringLiteral("MDW"));
    EXPECT_EQ(storedUnits(), (QStringList{"HAR", "BRK"})) << "the new record stays pending until it is stored";

    // The second press of Add stores the pending record and leaves edit mode.
    clickAdd();
    EXPECT_FALSE(s.navigation().editing());
    EXPECT_EQ(storedUnits(), (QStringList{"HAR", "BRK", "MDW"}));
    EXPECT_EQ(stored(QStringLiteral("MDW"), "tname"), QStringLiteral("Meadow Township"));
    EXPECT_EQ(stored(QStringLiteral("MDW"), "phone"), QStringLiteral("330-555-0142"));
    EXPECT_EQ(stored(QStringLiteral("MDW"), "fax"), QStringLiteral("330-555"));
    EXPECT_EQ(stored(QStringLiteral("MDW"), "balance"), QStringLiteral("123456789.50"));
}

TEST_F(TownScreenTest, RevertingANewTownshipLeavesNoRecordAndReturnsToTheOneShownBefore)
{
    TownScreen& s = open();
    // Moves off the first record before adding. Had the test begun on HAR, a return to the record
    // shown before could not be told from a jump to the top.
    s.navbar()->nextButton()->click();
    clickAdd();
    type("UNIT1", QStringLiteral("NEW"));
    type("TNAME1", QStringLiteral("Never Stored"));
    clickEdit();
    EXPECT_FALSE(s.navigation().editing());
    EXPECT_EQ(storedUnits(), (QStringList{"HAR", "BRK"}));
    EXPECT_EQ(trimmedRight(edit("UNIT1")->text()), QStringLiteral("BRK"));
}

TEST_F(TownScreenTest, RevertingAnEditPutsBackTheStoredValues)
{
    TownScreen& s = open();
    clickEdit();
    ASSERT_TRUE(s.navigation().editing());
    EXPECT_FALSE(edit("TNAME1")->isReadOnly());
    type("TNAME1", QStringLiteral("RENAMED"));
    clickEdit();
    EXPECT_EQ(trimmedRight(edit("TNAME1")->text()), QStringLiteral("HARMONY TOWNSHIP"));
    EXPECT_EQ(stored(QStringLiteral("HAR"), "tname"), QStringLiteral("HARMONY TOWNSHIP"));

    // The same edit is made again and finished with Add this time, which shows that reverting left
    // the record fit to be edited and stored.
    clickEdit();
    type("TNAME1", QStringLiteral("HARMONY TWP"));
    clickAdd();
    EXPECT_EQ(stored(QStringLiteral("HAR"), "tname"), QStringLiteral("HARMONY TWP"));
}

// Closed while a township is edited or added, the screen asks; No drops what was typed and the
// new township with it.
TEST_F(TownScreenTest, ClosingWhileEditingAsksWhetherToSaveTheTownship)
{
    // The first round edits HAR and the second adds a township. Both must end with the table as it
    // was: the same two codes and the old name for HAR.
    for (bool adding : {false, true}) {
        TownScreen& s = open();
        adding ? clickAdd() : clickEdit();
        type("TNAME1", QStringLiteral("TYPED TOWNSHIP"));
        // The messages of the first round are dropped so that the comparison below sees just this
        // round's question, and the answer is put in place before close() asks for it.
        seams().messages.clear();
        seams().answers = {forms::MessageAnswer::No};
        EXPECT_TRUE(s.close());
        EXPECT_EQ(seams().messages, QStringList{QStringLiteral("TOWN|Save the changes to this township before closing?")});
        // The screen is destroyed before the table is read, so anything written on the way out
        // would show up in the checks, and the next round starts without it.
        screen_.reset();
        EXPECT_EQ(storedUnits(), (QStringList{"HAR", "BRK"}));
        EXPECT_EQ(stored(QStringLiteral("HAR"), "tname"), QStringLiteral("HARMONY TOWNSHIP"));
    }
}

TEST_F(TownScreenTest, StoringACodeAnotherTownshipHoldsIsRefusedAndStaysInEditMode)
{
    TownScreen& s = open();
    clickAdd();
    // Typed in small letters, the code still clashes with the stored BRK, because the mask has
    // turned it into capitals before the screen compares it.
    type("UNIT1", QStringLiteral("brk"));
    type("TNAME1", QStringLiteral("SECOND BROOK"));
    clickAdd();
    EXPECT_TRUE(s.navigation().editing()) << "the new township is still being added";
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Township I.D. BRK is already used by BRK BROOK TOWNSHIP"));
    EXPECT_EQ(storedUnits(), (QStringList{"HAR", "BRK"}));
    EXPECT_EQ(trimmedRight(edit("TNAME1")->text()), QStringLiteral("SECOND BROOK")) << "nothing typed is lost";

    // Only the code is corrected. The record is still pending with its other fields, so one more
    // press of Add stores it.
    type("UNIT1", QStringLiteral("BRN"));
    clickAdd();
    EXPECT_FALSE(s.navigation().editing());
    EXPECT_EQ(storedUnits(), (QStringList{"HAR", "BRK", "BRN"}));

    // Storing a township under its own code is no clash.
    s.navbar()->topButton()->click();
    clickEdit();
    type("TNAME1", QStringLiteral("HARMONY TWP"));
    clickAdd();
    EXPECT_FALSE(s.navigation().editing());
    EXPECT_EQ(stored(QStringLiteral("HAR"), "tname"), QStringLiteral("HARMONY TWP"));
}

TEST_F(TownScreenTest, ATownshipSharingItsCodeStillStoresItsOtherFields)
{
    {
        // These become records 3, 4 and 5, after HAR and BRK. Record 3 repeats the code of record
        // 2, and records 4 and 5 share a blank code.
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("BRK")}, {"tname", txt("OLD BROOK")}});
        addRecord(*town, {{"unit", txt("")}, {"tname", txt("NO CODE ONE")}});
        addRecord(*town, {{"unit", txt("")}, {"tname", txt("NO CODE TWO")}});
    }
    TownScreen& s = open();
    // Reads names in record order, not by code, since stored() would find the first of two
    // townships that share a code.
    auto storedNames = [&] {
        auto c = openCursor(townshipSchema(), data::Buffering::None);
        QStringList out;
        for (c->goTop(); !c->eof(); c->skip(1))
            out << trimmedRight(c->value(QStringLiteral("tname")).asText());
        return out;
    };
    for (int record : {3, 5}) { // the second BRK, the second blank code
        s.navbar()->topButton()->click();
        // Counting starts at 1 because Top already stands on record 1: record 3 takes two presses
        // of Next and record 5 takes four.
        for (int i = 1; i < record; ++i)
            s.navbar()->nextButton()->click();
        clickEdit();
        type("TNAME1", QStringLiteral("RENAMED %1").arg(record));
        clickAdd();
        EXPECT_FALSE(s.navigation().editing()) << "record " << record << ": " << forms::Notices::instance().last().toStdString();
    }
    EXPECT_EQ(storedNames(), (QStringList{"HARMONY TOWNSHIP", "BROOK TOWNSHIP", "RENAMED 3", "NO CODE ONE", "RENAMED 5"}));

    // A new township left without a code is no clash with the blank codes either.
    clickAdd();
    type("TNAME1", QStringLiteral("NEW WITHOUT CODE"));
    clickAdd();
    EXPECT_FALSE(s.navigation().editing());
    EXPECT_EQ(storedNames().size(), 6);
}

// Two open screens on the township table: the one closed first leaves the table to the other.
TEST_F(TownScreenTest, ClosingOneScreenLeavesTheTableToAnotherStillOpen)
{
    // The report's selection screen opens the township table first, and the township screen then
    // joins it as the second user. Moving, editing and storing after the report has gone show that
    // the table is still usable, not merely marked as open.
    auto report = std::make_unique<TownSelectionScreen>();
    report->show();
    TownScreen& s = open();
    EXPECT_EQ(ws().users(QStringLiteral("town")), 2);
    report.reset();
    ASSERT_TRUE(ws().isOpen(QStringLiteral("town")));
    s.navbar()->nextButton()->click();
    EXPECT_EQ(trimmedRight(edit("UNIT1")->text()), QStringLiteral("BRK"));
    clickEdit();
    type("TNAME1", QStringLiteral("BROOK TWP"));
    clickAdd();
    EXPECT_FALSE(s.navigation().editing());
    EXPECT_EQ(stored(QStringLiteral("BRK"), "tname"), QStringLiteral("BROOK TWP"));
    screen_.reset();
    EXPECT_FALSE(ws().isOpen(QStringLiteral("town"))) << "the last screen closes it";
}

TEST_F(TownScreenTest, CityLookupFillsTheStateAndZipOfTheChosenMailRoute)
{
    create(frame::mailRouteSchema());
    {
        auto mail = openCursor(frame::mailRouteSchema(), data::Buffering::None);
        // ZOAR is added before BOLIVAR so that row 0 tells the two orders apart: record order
        // would give ZOAR and 44697, city order gives BOLIVAR and 44612.
        addRecord(*mail, {{"city", txt("ZOAR")}, {"tabval", txt("R2")}, {"state", txt("OH")}, {"zip", txt("44697")}});
        addRecord(*mail, {{"city", txt("BOLIVAR")}, {"tabval", txt("R1")}, {"state", txt("OH")}, {"zip", txt("44612")}});
    }
    TownScreen& s = open();
    clickEdit();
    edit("CITY1")->setFocus();
    // The choice is set up before the key is pressed, because the key press is what opens the
    // list.
    pickWhenShown(0); // the list is in city order: BOLIVAR first
    pressKey(edit("CITY1"), Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{QStringLiteral("Select Mail Route")});
    EXPECT_EQ(trimmedRight(edit("CITY1")->text()), QStringLiteral("BOLIVAR"));
    EXPECT_EQ(trimmedRight(edit("STATE1")->text()), QStringLiteral("OH"));
    EXPECT_EQ(trimmedRight(edit("ZIP1")->text()), QStringLiteral("44612"));
    EXPECT_EQ(trimmedRight(edit("UNIT1")->text()), QStringLiteral("HAR")) << "the code is not the list's to write";
    clickAdd();
    EXPECT_EQ(stored(QStringLiteral("HAR"), "zip"), QStringLiteral("44612"));
}

TEST_F(TownScreenTest, EscInTheCityListWritesNothing)
{
    create(frame::mailRouteSchema());
    {
        auto mail = openCursor(frame::mailRouteSchema(), data::Buffering::None);
        addRecord(*mail, {{"city", txt("ZOAR")}, {"state", txt("OH")}, {"zip", txt("44697")}});
    }
    open();
    clickEdit();
    edit("CITY1")->setFocus();
    // With -1 the list is left without choosing a row. HAR has no zip, so a blank ZIP1 afterwards
    // shows that 44697 was not copied.
    pickWhenShown(-1);
    pressKey(edit("CITY1"), Qt::Key_F5);
    EXPECT_EQ(shownLists().size(), 1);
    EXPECT_EQ(trimmedRight(edit("CITY1")->text()), QStringLiteral("HARMONY"));
    EXPECT_EQ(trimmedRight(edit("ZIP1")->text()), QString());
}

TEST_F(TownScreenTest, LookupKeyIsIgnoredInViewModeAndRefusedOutsideATextBox)
{
    create(frame::mailRouteSchema());
    TownScreen& s = open();
    // No list is expected in this test. The choice is there so that one opening by mistake would
    // be answered and then counted by shownLists().
    pickWhenShown(0);
    edit("CITY1")->setFocus();
    pressKey(edit("CITY1"), Qt::Key_F5);
    EXPECT_TRUE(shownLists().isEmpty());
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty()) << "view mode: not even a notice";

    clickEdit();
    auto* notes = s.findChild<QPlainTextEdit*>(QStringLiteral("NOTES1"));
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    pressKey(notes, Qt::Key_F5);
    EXPECT_TRUE(shownLists().isEmpty());
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Place cursor in textbox first"));

    // Cleared so that last() cannot return the notice from the notes box. A box of several lines
    // and a text field without a lookup are refused with different words.
    forms::Notices::instance().clear();
    edit("TNAME1")->setFocus();
    pressKey(edit("TNAME1"), Qt::Key_F5);
    EXPECT_TRUE(shownLists().isEmpty());
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Popup selection is not available for this field"));
}

TEST_F(TownScreenTest, RightClickOnTheCityOpensTheListAndCarriesItsStatusText)
{
    create(frame::mailRouteSchema());
    {
        auto mail = openCursor(frame::mailRouteSchema(), data::Buffering::None);
        addRecord(*mail, {{"city", txt("ZOAR")}, {"state", txt("OH")}, {"zip", txt("44697")}});
    }
    open();
    clickEdit();
    EXPECT_EQ(edit("CITY1")->statusTip(), QStringLiteral("Press F10 or RIGHT MOUSE CLICK to select"));
    pickWhenShown(0);
    QTest::mouseClick(edit("CITY1"), Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    // Whether the click by itself leads to a context menu event is left open. The event is sent by
    // hand only when no list has appeared, so exactly one list is expected either way.
    if (shownLists().isEmpty())
        QApplication::sendEvent(edit("CITY1"), &menu);
    EXPECT_EQ(shownLists().size(), 1);
    EXPECT_EQ(trimmedRight(edit("CITY1")->text()), QStringLiteral("ZOAR"));
}

TEST_F(TownScreenTest, CityLookupWithoutTheMailRoutesSaysSo)
{
    open();
    clickEdit();
    edit("CITY1")->setFocus();
    // The mail route table is deliberately not created here. The lookup has to end with a notice,
    // open no list and leave the city as it was.
    pickWhenShown(0);
    pressKey(edit("CITY1"), Qt::Key_F5);
    EXPECT_TRUE(shownLists().isEmpty());
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Mail Routes File not found"));
    EXPECT_EQ(trimmedRight(edit("CITY1")->text()), QStringLiteral("HARMONY"));
}

TEST_F(TownScreenTest, ShotOfTheScreen)
{
    {
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("SUG")},          {"tname", txt("SUGAR CREEK TOWNSHIP")},
                          {"fname", txt("MARGARET")},    {"lname", txt("OSTERLUND")},
                          {"ad1", txt("2150 CREEK RD NW")}, {"ad2", txt("PO BOX 41")},
                          {"city", txt("DOVER")},        {"state", txt("OH")},
                          {"zip", txt("44622-0041")},    {"phone", txt("330-555-0187")},
                          {"fax", txt("330-555-0188")},  {"comments", txt("FISCAL OFFICER")},
                          {"balance", dec("18422.75")},  {"meetp", txt("TOWNSHIP HALL")},
                          {"meett", txt("7:30")},        {"meetd", txt("2ND TUESDAY")},
                          {"fedid", txt("34-6001873")},  {"mcode", txt("A")},
                          {"notes", txt("Road levy renewed 2023. Salt shed shared with the county garage.")}});
    }
    TownScreen& s = open();
    // The township filled in above is the last record, so End brings it up for the picture.
    s.navbar()->endButton()->click();
    testsupport::expectWholeScreen(s, folder(), QStringLiteral("hxtown"));
}

// A township table made as the program makes it, with its structural index: what the screen
// stores keeps both tags matching the table, as an independent reader and index_dump see them.
class TownIndexTest : public TownScreenTest {
protected:
    void SetUp() override
    {
        // Calls the base fixture directly and skips TownScreenTest's own SetUp, because the table
        // is about to be replaced and filled with names in mixed case. Those differ from their
        // capital keys, so a tag built from the raw text would be noticed.
        ScreensFixture::SetUp();
        dbf::TableFile::drop(tablePath(QStringLiteral("town")).toStdString());
        dbf::CreateOptions options;
        options.indexTags = data::indexTagsOf(townshipSchema());
        dbf::TableFile::create(tablePath(QStringLiteral("town")).toStdString(), townshipSchema().fields, options);
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        // Stops the test if the table opens read-only, as nothing could then be stored, and prints
        // the reason.
        ASSERT_FALSE(town->readOnly()) << town->file().readOnlyReason();
        addRecord(*town, {{"unit", txt("HAR")}, {"tname", txt("Harmony Township")}});
        addRecord(*town, {{"unit", txt("BRK")}, {"tname", txt("Brook Township")}});
    }

    // Accented letters, which the test's key clicks cannot type, as a paste would enter them.
    void enter(const char* control, const QString& text)
    {
        QLineEdit* e = edit(control);
        e->setFocus();
        e->setText(text);
        screen_->writeBack(e);
    }

    // Gives an empty string when the index agrees with the table. The expected keys are worked out
    // from the raw records, the field in Windows-1252 capitals for both tags, and not taken from
    // the code that maintains the index.
    std::string indexProblem() const
    {
        using testsupport::RawRecord;
        return testsupport::indexProblem(
            QDir(folder()).filePath(QStringLiteral("town.cdx")), tablePath(QStringLiteral("town")),
            {{"TUNIT", [](const RawRecord& r) { return std::optional(testsupport::upper1252(r["UNIT"])); }},
             {"TNAME", [](const RawRecord& r) { return std::optional(testsupport::upper1252(r["TNAME"])); }}});
    }
};

TEST_F(TownIndexTest, StoringAndEditingTownshipsKeepsBothTagsMatchingTheTable)
{
    TownScreen& s = open();
    clickAdd();
    type("UNIT1", QStringLiteral("mdw"));
    enter("TNAME1", QStringLiteral("Méadow Township"));
    clickAdd(); // stores it
    ASSERT_FALSE(s.navigation().editing());
    EXPECT_EQ(indexProblem(), "");

    // An edit of both keys of the first township moves its entries in both tags.
    s.navbar()->topButton()->click();
    clickEdit();
    type("UNIT1", QStringLiteral("ZZH"));
    enter("TNAME1", QStringLiteral("Ålborg Township"));
    clickAdd();
    EXPECT_EQ(stored(QStringLiteral("ZZH"), "tname"), QStringLiteral("Ålborg Township"));
    EXPECT_EQ(indexProblem(), "");
    // Each entry is the key and its record number. The first letters order by byte, B (42 hex), M
    // (4D), Å (C5), so record 1 ends up last after its rename. The literal is split after \xC9
    // because the A and D that follow are hexadecimal digits and would be read as part of the
    // escape.
    EXPECT_EQ(testsupport::indexDump(QDir(folder()).filePath(QStringLiteral("town.cdx")), QStringLiteral("TNAME")),
              (QStringList{QStringLiteral("BROOK TOWNSHIP|2"), QString::fromLatin1("M\xC9" "ADOW TOWNSHIP|3"),
                           QString::fromLatin1("\xC5" "LBORG TOWNSHIP|1")}))
        << "index_dump reads the tag in code-page order: É and Å are capitals of Windows-1252 above Z";
}

// A township index with a tag the program cannot compute as the other programs do: the table
// stays read-only and Add says which tag is the reason instead of seeming to do nothing.
TEST_F(TownIndexTest, AddOnATableWhoseTagCannotBeKeptCurrentSaysWhichTag)
{
    dbf::TableFile::drop(tablePath(QStringLiteral("town")).toStdString());
    dbf::CreateOptions options;
    options.indexTags = data::indexTagsOf(townshipSchema());
    // Copies an existing tag so that the added one differs just in its name and key expression,
    // which leaves LOWER() as the reason for the refusal.
    dbf::TagDefinition lower = options.indexTags.back();
    lower.name = "TLOWER";
    lower.keyExpression = "LOWER(tname)";
    options.indexTags.push_back(lower);
    dbf::TableFile::create(tablePath(QStringLiteral("town")).toStdString(), townshipSchema().fields, options);

    TownScreen& s = open();
    clickAdd();
    EXPECT_FALSE(s.navigation().adding());
    const QString notice = forms::Notices::instance().last();
    EXPECT_TRUE(notice.contains(QLatin1String("Table town cannot take a new record")) &&
                notice.contains(QLatin1String("TLOWER")) && notice.contains(QLatin1String("LOWER()")))
        << notice.toStdString();
}

// poptown serves the screen's city and the township report's two code bounds.
class PoptownTest : public ScreensFixture {};

TEST_F(PoptownTest, ReportBoundsOpenTheTownshipListAndStoreTheCode)
{
    {
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        // Names and codes run in opposite orders: ALPHA has the code ZZT and OMEGA has AAT.
        // Getting ZZT from row 0 shows both that the list is in name order and that the code, not
        // the name, is stored.
        addRecord(*town, {{"unit", txt("ZZT")}, {"tname", txt("ALPHA TOWNSHIP")}});
        addRecord(*town, {{"unit", txt("AAT")}, {"tname", txt("OMEGA TOWNSHIP")}});
    }
    for (const char* target : {"unitb3", "unite3"}) {
        globals().declare(QString::fromLatin1(target), txt("    "));
        pickWhenShown(0); // name order: ALPHA first
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        poptown().run(context);
        EXPECT_EQ(globals().text(QString::fromLatin1(target)), QStringLiteral("ZZT")) << target;
    }
    EXPECT_EQ(shownLists().size(), 2);
}

TEST_F(PoptownTest, AnyOtherTargetGetsTheDispatchersNotice)
{
    // Several targets come close to ones that are served. The state is filled by the city lookup
    // but has none of its own, and "unitb2" and "unit" resemble the report's bounds, so a match on
    // part of a name would fail here.
    for (const char* target : {"town.tname", "town.state", "unitb2", "pdffilename", "unit"}) {
        forms::Notices::instance().clear();
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        poptown().run(context);
        EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Popup selection is not available for this field"))
            << target;
    }
    EXPECT_TRUE(shownLists().isEmpty());
}

// The masks as the line edits apply them while the user types.
TEST(TownMasks, PhoneNumbersGetTheirDashesAsTheDigitsCome)
{
    struct Case {
        const char* typed;
        QValidator::State state;
        const char* shown;
    };
    // Dashes and blanks are taken out and the dashes set again after the third and sixth digits,
    // so 5551 shows as 555-1. Unfinished numbers are acceptable, which lets a user leave the field
    // early. A bracket or an eleventh digit is invalid, and the text is then left as it was typed.
    const Case cases[] = {
        {"", QValidator::Acceptable, ""},
        {"5", QValidator::Acceptable, "5"},
        {"5551", QValidator::Acceptable, "555-1"},
        {"5551234567", QValidator::Acceptable, "555-123-4567"},
        {"555-123-4567", QValidator::Acceptable, "555-123-4567"},
        {"(555)", QValidator::Invalid, "(555)"},
        {"55512345678", QValidator::Invalid, "55512345678"},
        {"555 123 4567", QValidator::Acceptable, "555-123-4567"},
    };
    PhoneMask mask;
    for (const Case& c : cases) {
        QString input = QString::fromLatin1(c.typed);
        int pos = int(input.size());
        // validate() takes the text by reference and rewrites it, so the comparison of the shown
        // text has to follow this call.
        EXPECT_EQ(mask.validate(input, pos), c.state) << c.typed;
        EXPECT_EQ(input, QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(TownMasks, AmountTakesNineWholeDigitsAndTwoDecimals)
{
    NumberMask mask(9, 2, false);
    // The limits are tried from both sides: nine whole digits pass and ten do not, while a third
    // decimal, a second point, a minus sign and a letter are refused. An empty field and an amount
    // that starts with its point are accepted.
    for (const auto& [typed, ok] : {std::pair{"999999999.99", true}, std::pair{"1234567890", false},
                                    std::pair{"12.345", false}, std::pair{"1.2.3", false}, std::pair{"-5", false},
                                    std::pair{".5", true}, std::pair{"", true}, std::pair{"12a", false}}) {
        QString input = QString::fromLatin1(typed);
        int pos = 0;
        EXPECT_EQ(mask.validate(input, pos) == QValidator::Acceptable, ok) << typed;
    }
    UpperCaseMask upper;
    // The ç checks that accented letters become capitals too, not just a to z.
    QString code = QStringLiteral("aBç");
    int pos = 0;
    upper.validate(code, pos);
    EXPECT_EQ(code, QStringLiteral("ABÇ"));
}

TEST_F(TownScreenTest, TheCitysHintShowsInSightOnceTabbedTo)
{
    TownScreen& s = open();
    s.resize(800, 600);
    // Tab from the field before the city, as a user moving down the form.
    QLineEdit* city = edit("CITY1");
    // The field is found through the focus chain and not by name, so the test follows the form's
    // own order. The later check on the focus widget proves that one Tab from there does land on
    // the city.
    QWidget* before = city->previousInFocusChain();
    ASSERT_NE(before, nullptr);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // Lets the focus change take effect before looking for the hint. Edit was never pressed, so
    // the hint is expected in view mode as well.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), city);
    testsupport::expectTextInSight(s, QStringLiteral("Press F10 or RIGHT MOUSE CLICK to select"));
}

} // namespace
} // namespace roads::test
