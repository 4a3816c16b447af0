// The entry screen frame in a window: the lookup key in each mode and on each kind of control,
// F10 and the right-click, the focus after Add and Edit, read-only fields in view mode, the
// delete question, the bar's buttons and the maximised start under the `maxk` marker.

#include "forms_fixture.h"
#include "test_screens.h"

#include "forms/nav_bar.h"
#include "forms/pick_list_dialog.h"
#include "forms/record_navigation.h"

#include "data/globals.h"
#include "data/workspace.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QTableView>
#include <QTimer>

namespace forms::test {
namespace {

// Drives a TownEntryScreen in an active window over a newly written four-row township table,
// through key clicks, button clicks and direct calls of its handlers. The fixture writes the table
// first; the screen then opens it in the shared workspace and starts on AMS, the first unit in
// code order. Results are read from the screen's widgets, its targets list, the Notices history
// and the seams, whose answers must be set before the action that asks. What reached the file is
// read through a separate cursor. editClicked both starts an edit and drops one, so tests call it
// again to get back to view mode.
class EntryScreenTest : public FormsFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it registers the township schema and prepares the
        // folder that createTownships writes into.
        FormsFixture::SetUp();
        createTownships();
    }

    // Presses F5 in the named control; what the dispatcher saw and the notices said.
    struct Pressed {
        QStringList targets;
        QStringList notices;
    };
    // Both logs outlive a single key press, so they are emptied first and the result holds what
    // this one press caused. The focus is set before the key is sent, because the lookup depends
    // on the control that has it.
    Pressed pressIn(TownEntryScreen& screen, QWidget* control, Qt::Key key = Qt::Key_F5)
    {
        screen.targets.clear();
        Notices::instance().clear();
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(control, key);
        return {screen.targets, Notices::instance().history()};
    }
};

// One screen serves all rows, so each row first brings it into its own mode and then presses F5 in
// the named control.
TEST_F(EntryScreenTest, LookupKeyFollowsTheModeAndTheControl)
{
    TownEntryScreen screen;
    showActive(screen);
    ASSERT_TRUE(workspace().isOpen(QStringLiteral("town")));
    EXPECT_EQ(screen.unit->text(), QStringLiteral("AMS"));

    enum class Mode { View, Edit, Add };
    struct Case {
        Mode mode;
        const char* control;
        const char* target; // empty: the dispatcher is not called
        // Empty when the key press must raise no notice at all.
        const char* notice;
    };
    const Case cases[] = {
        {Mode::View, "UNIT1", "", ""},      // view mode: silently nothing
        {Mode::View, "STATE1", "", ""},
        {Mode::View, "cmdMail", "", ""},
        {Mode::Edit, "UNIT1", "town.unit", ""},
        {Mode::Edit, "CITY1", "town.city", ""},
        {Mode::Edit, "STATE1", "", "Place cursor in textbox first"},
        {Mode::Edit, "NOTES1", "", "Place cursor in textbox first"},
        {Mode::Edit, "cmdMail", "", "Place cursor in textbox first"},
        {Mode::Add, "UNIT1", "town.unit", ""},
        {Mode::Add, "NOTES1", "", "Place cursor in textbox first"},
        {Mode::Add, "cmdMail", "", "Place cursor in textbox first"},
    };
    for (const Case& c : cases) {
        // The mode is printed as its number, View 0, Edit 1, Add 2, so a failure reads for example
        // "UNIT1 in mode 1".
        SCOPED_TRACE(std::string(c.control) + " in mode " + std::to_string(int(c.mode)));
        // The row before may have left an edit or a new record open. Without this revert, the
        // editClicked below would end that edit instead of starting one.
        if (screen.navigation().editing())
            screen.editClicked(); // back to view mode, nothing kept
        if (c.mode == Mode::Edit)
            screen.editClicked();
        if (c.mode == Mode::Add)
            screen.addClicked();
        // Confirms the mode before the key is tried; adding counts as editing too, so an Add row
        // expects both flags.
        ASSERT_EQ(screen.navigation().editing(), c.mode != Mode::View);
        ASSERT_EQ(screen.navigation().adding(), c.mode == Mode::Add);
        // Looked up by object name as a plain QWidget, since the rows mix text boxes, a button and
        // other controls.
        auto* control = screen.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        // A marker value: if it is still there after the key press, the lookup target was not
        // touched.
        globals().set(kLookupTarget, txt("before"));
        const Pressed p = pressIn(screen, control);
        // Joining the list also catches a double call, which would give "town.unit,town.unit"
        // instead of "town.unit".
        EXPECT_EQ(p.targets.join(','), QString::fromLatin1(c.target));
        EXPECT_EQ(p.notices.join(','), QString::fromLatin1(c.notice));
        // *c.target is the first character, which is zero for an empty string. A row with
        // "town.unit" expects that text in the global, a row with "" expects "before".
        EXPECT_EQ(globals().text(kLookupTarget), *c.target ? QString::fromLatin1(c.target) : QStringLiteral("before"));
    }
    screen.editClicked();
}

TEST_F(EntryScreenTest, F10AndRightClickGiveTheSameLookup)
{
    TownEntryScreen screen;
    showActive(screen);
    screen.editClicked();
    EXPECT_EQ(pressIn(screen, screen.city, Qt::Key_F10).targets, QStringList{"town.city"});

    // Drops the "town.city" left by the F10 press, so that the right-click is judged alone.
    screen.targets.clear();
    // The focus starts in another field than the one clicked, which makes its move to the unit
    // field visible below.
    screen.city->setFocus();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5));
    // sendEvent delivers the event before it returns, so the targets can be checked at once. The
    // event stays owned by this function.
    QApplication::sendEvent(screen.unit, &rightClick);
    EXPECT_EQ(screen.targets, QStringList{"town.unit"});
    EXPECT_EQ(QApplication::focusWidget(), screen.unit);
    screen.editClicked();
}

TEST_F(EntryScreenTest, ScreensWithoutLookupsIgnoreTheKeyInEveryMode)
{
    TownEntryScreen screen;
    screen.setLookupEnabled(false);
    showActive(screen);
    // Pass 0 runs in view mode, pass 1 in edit mode and pass 2 in add mode.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i == 1)
            screen.editClicked();
        if (i == 2) {
            // Pass 1 left the screen editing; this call reverts it so that addClicked starts from
            // view mode.
            screen.editClicked();
            screen.addClicked();
        }
        // Edit and add use the notes field, where a screen with lookups would show the "Place
        // cursor in textbox first" notice. The cast gives both branches of the conditional a
        // common pointer type.
        const Pressed p = pressIn(screen, i == 0 ? static_cast<QWidget*>(screen.unit) : screen.notes);
        EXPECT_TRUE(p.targets.isEmpty());
        EXPECT_TRUE(p.notices.isEmpty());
    }
    screen.editClicked();
}

// A lookup writes into the record; the screen redraws afterwards and shows the new value.
TEST_F(EntryScreenTest, TheScreenRedrawsAfterTheLookup)
{
    TownEntryScreen screen;
    showActive(screen);
    screen.onLookup = [](LookupContext& c) {
        c.workspace.cursor(QStringLiteral("town")).setValue(QStringLiteral("city"), data::Value::text(QStringLiteral("Picked")));
    };
    screen.editClicked();
    pressIn(screen, screen.city);
    EXPECT_EQ(screen.city->text(), QStringLiteral("Picked"));
    screen.editClicked(); // revert
    EXPECT_EQ(screen.city->text(), QStringLiteral("Amesville"));
}

TEST_F(EntryScreenTest, FieldsAreReadOnlyInViewModeAndTheFocusGoesToTheKeyField)
{
    TownEntryScreen screen;
    showActive(screen);
    EXPECT_TRUE(screen.unit->isReadOnly());
    EXPECT_TRUE(screen.notes->isReadOnly());
    EXPECT_FALSE(screen.state->isEnabled());

    // Puts the focus away from the key field, as otherwise the check after Edit would pass even if
    // the focus never moved.
    screen.tname->setFocus();
    screen.navbar()->editButton()->click();
    EXPECT_FALSE(screen.unit->isReadOnly());
    EXPECT_TRUE(screen.state->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), screen.unit);
    // While a record is being edited the same two buttons change their meaning: Edit becomes
    // Revert and Add becomes Store. Later clicks on editButton and addButton in these tests rely
    // on that.
    EXPECT_EQ(screen.navbar()->editButton()->text(), QStringLiteral("Revert"));
    EXPECT_EQ(screen.navbar()->addButton()->text(), QStringLiteral("Store"));
    EXPECT_FALSE(screen.navbar()->browseButton()->isEnabled());
    EXPECT_FALSE(screen.navbar()->nextButton()->isEnabled());

    screen.tname->setFocus();
    screen.navbar()->editButton()->click(); // revert: the focus moves as after Edit
    EXPECT_EQ(QApplication::focusWidget(), screen.unit);
    EXPECT_TRUE(screen.unit->isReadOnly());
    EXPECT_TRUE(screen.navbar()->browseButton()->isEnabled());

    screen.tname->setFocus();
    screen.navbar()->addButton()->click();
    EXPECT_TRUE(screen.navigation().adding());
    EXPECT_EQ(QApplication::focusWidget(), screen.unit);
    EXPECT_EQ(screen.unit->text(), QString()); // a blank new record
    screen.navbar()->editButton()->click();
}

// What is typed and not yet left counts when the record is stored.
TEST_F(EntryScreenTest, TypedValuesAreStoredWithTheRecord)
{
    TownEntryScreen screen;
    showActive(screen);
    screen.navbar()->addButton()->click();
    QTest::keyClicks(screen.unit, QStringLiteral("EAS"));
    screen.tname->setFocus();
    QTest::keyClicks(screen.tname, QStringLiteral("East Township"));
    // click() does not move the focus, so the name field gets no focus-out before the store and
    // its text must be picked up by the store itself.
    screen.navbar()->addButton()->click(); // Store, with the focus still in the name
    EXPECT_FALSE(screen.navigation().editing());
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
    // Four township rows plus the stored one. The new record is appended, hence number 5 in the
    // file, whatever its place in code order.
    ASSERT_EQ(fresh.recordCount(), 5);
    fresh.go(5);
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("unit"))), QStringLiteral("EAS"));
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("tname"))), QStringLiteral("East Township"));
}

TEST_F(EntryScreenTest, DeleteAsksThroughTheSeam)
{
    TownEntryScreen screen;
    showActive(screen);
    screen.navigation().move(QStringLiteral("NEXT")); // BTH
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    seams().answers = {MessageAnswer::No};
    screen.navbar()->deleteButton()->click();
    ASSERT_EQ(seams().messages, QStringList{"Delete Warning|Are you sure you want to delete this record?"});
    EXPECT_EQ(screen.unit->text(), QStringLiteral("BTH"));
    EXPECT_EQ(workspace().cursor(QStringLiteral("town")).count(), 4);

    seams().answers = {MessageAnswer::Yes};
    screen.navbar()->deleteButton()->click();
    // The message list keeps growing over the test: one entry for the No, one for the Yes.
    EXPECT_EQ(seams().messages.size(), 2);
    // With BTH gone the screen moves on to the next unit in code order, CLY.
    EXPECT_EQ(screen.unit->text(), QStringLiteral("CLY"));
    EXPECT_EQ(workspace().cursor(QStringLiteral("town")).count(), 3);

    // While editing there is nothing to delete: no question is asked.
    screen.editClicked();
    // Calls the handler directly, so the check does not depend on whether the button is enabled
    // during an edit.
    screen.deleteClicked();
    EXPECT_EQ(seams().messages.size(), 2);
    screen.editClicked();
}

TEST_F(EntryScreenTest, NavigationButtonsFollowTheFlags)
{
    TownEntryScreen screen;
    showActive(screen);
    NavBar* bar = screen.navbar();
    // The screen opens on AMS, the first record in code order, so there is nothing to go back to.
    EXPECT_FALSE(bar->topButton()->isEnabled());
    EXPECT_FALSE(bar->previousButton()->isEnabled());
    EXPECT_TRUE(bar->nextButton()->isEnabled());
    bar->endButton()->click();
    EXPECT_EQ(screen.unit->text(), QStringLiteral("DOV"));
    EXPECT_FALSE(bar->endButton()->isEnabled());
    EXPECT_TRUE(bar->topButton()->isEnabled());
    // Past the end: nothing to edit or delete, Add still offered.
    screen.navigation().move(QStringLiteral("NEXT"));
    EXPECT_EQ(screen.unit->text(), QString());
    EXPECT_FALSE(bar->editButton()->isEnabled());
    EXPECT_FALSE(bar->deleteButton()->isEnabled());
    EXPECT_TRUE(bar->addButton()->isEnabled());
    bar->topButton()->click();
    EXPECT_EQ(screen.unit->text(), QStringLiteral("AMS"));
}

TEST_F(EntryScreenTest, TablesCloseWithTheScreenAndEditsAreDropped)
{
    {
        // The inner block destroys the screen before the workspace and the file are checked.
        TownEntryScreen screen;
        showActive(screen);
        screen.editClicked();
        // Changes the record through the cursor, without typing, so the pending edit is in the
        // record itself.
        workspace().cursor(QStringLiteral("town")).setValue(QStringLiteral("city"), txt("Unsaved"));
        seams().answers = {MessageAnswer::No};
        EXPECT_TRUE(screen.close());
    }
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
    fresh.goTop();
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("city"))), QStringLiteral("Akron"));
}

// Closing asks in edit and add mode only. Yes stores what was typed (a refused store keeps the
// screen in edit mode with its notice), No drops it and a new record with it, Cancel keeps the
// screen and what was typed.
TEST_F(EntryScreenTest, ClosingWhileEditingAsksWhetherToStore)
{
    // Each row starts from a new file and a new screen, makes its edit, closes, and then compares
    // the file with the row's expected city and record count.
    enum class Mode { View, Edit, Add };
    struct Case {
        Mode mode;
        MessageAnswer answer;
        bool otherUserChanges; // another user changes the edited record before the close
        bool closes;
        const char* city;      // of the edited record (AMS, record 3) on file afterwards
        int64_t records;       // on file afterwards
    };
    const Case cases[] = {
        {Mode::View, MessageAnswer::Yes, false, true, "Amesville", 4},
        {Mode::Edit, MessageAnswer::Yes, false, true, "Typed", 4},
        {Mode::Edit, MessageAnswer::No, false, true, "Amesville", 4},
        {Mode::Edit, MessageAnswer::Cancel, false, false, "Amesville", 4},
        {Mode::Edit, MessageAnswer::Yes, true, false, "Theirs", 4},
        {Mode::Add, MessageAnswer::Yes, false, true, "Amesville", 5},
        {Mode::Add, MessageAnswer::No, false, true, "Amesville", 4},
        {Mode::Add, MessageAnswer::Cancel, false, false, "Amesville", 4},
    };
    const QString question = QStringLiteral("TOWN|Save the changes to this record before closing?");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++);
        // Removes each file named town with any extension, so nothing from the previous row
        // survives. The previous screen and cursors are already gone by then.
        for (const QString& name : QDir(folder()).entryList({QStringLiteral("town.*")}))
            QFile::remove(QDir(folder()).filePath(name));
        createTownships(); // the file as it was for every row
        // Held by pointer so that the screen can be destroyed within the row, before the file is
        // read back.
        auto screen = std::make_unique<TownEntryScreen>();
        showActive(*screen);
        ASSERT_EQ(trimmed(workspace().cursor(QStringLiteral("town")).value(QStringLiteral("unit"))), QStringLiteral("AMS"));
        QLineEdit* typedInto = nullptr;
        if (c.mode == Mode::Edit) {
            screen->editClicked();
            typedInto = screen->city;
            typedInto->setFocus(Qt::OtherFocusReason);
            // Selecting the old text makes the typing replace it: "Amesville" becomes "Typed" and
            // not a mixture of both.
            typedInto->selectAll();
            QTest::keyClicks(typedInto, QStringLiteral("Typed"));
        } else if (c.mode == Mode::Add) {
            screen->addClicked();
            typedInto = screen->unit;
            QTest::keyClicks(typedInto, QStringLiteral("EAS"));
        }
        if (c.otherUserChanges) {
            // A second cursor on the same file plays the other user. It goes by record number, and
            // AMS is record 3 because it was the third row written.
            data::Cursor other(QStringLiteral("other"), tablePath(QStringLiteral("town")), nullptr);
            ASSERT_TRUE(other.go(3));
            other.setValue(QStringLiteral("city"), txt("Theirs"));
        }
        // Kept to show after a cancelled or refused close that the text box still holds the same
        // text.
        const QString typed = typedInto ? typedInto->text() : QString();
        seams().messages.clear();
        seams().answers = {c.answer};
        Notices::instance().clear();

        EXPECT_EQ(screen->close(), c.closes);
        EXPECT_EQ(seams().messages, c.mode == Mode::View ? QStringList() : QStringList{question});
        if (!c.closes) {
            EXPECT_TRUE(screen->navigation().editing());
            EXPECT_EQ(screen->navigation().adding(), c.mode == Mode::Add);
            EXPECT_EQ(typedInto->text(), typed) << "nothing typed is lost";
            // A notice is expected just for the refused store. After Cancel otherUserChanges is
            // false, so the history must be empty; after the refusal it must not be.
            EXPECT_EQ(Notices::instance().history().isEmpty(), !c.otherUserChanges);
            // The screen is still editing here, so it is closed a second time with No, which drops
            // the edit and leaves the file as the row expects.
            seams().answers = {MessageAnswer::No};
            EXPECT_TRUE(screen->close());
        }
        screen.reset();
        data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
        EXPECT_EQ(fresh.recordCount(), c.records);
        ASSERT_TRUE(fresh.go(3));
        EXPECT_EQ(trimmed(fresh.value(QStringLiteral("city"))), QString::fromLatin1(c.city));
        if (c.records == 5) {
            ASSERT_TRUE(fresh.go(5));
            EXPECT_EQ(trimmed(fresh.value(QStringLiteral("unit"))), QStringLiteral("EAS"));
        }
    }
}

TEST_F(EntryScreenTest, OpensMaximisedUnderTheMarker)
{
    // The folder gets a trailing slash, and the value is set before a screen is shown; the marker
    // file is later created in this same folder.
    globals().set(QStringLiteral("cfsysdrv"), data::Value::text(folder() + QLatin1Char('/')));
    globals().set(QStringLiteral("cfi"), data::Value::text(QString()));
    {
        TownEntryScreen screen;
        screen.show();
        EXPECT_FALSE(screen.windowState() & Qt::WindowMaximized);
    }
    QFile marker(QDir(folder()).filePath(QStringLiteral("maxk")));
    // Opening for writing creates the file. It stays empty, since its presence is enough.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    TownEntryScreen screen;
    screen.show();
    EXPECT_TRUE(screen.windowState() & Qt::WindowMaximized);
}

// Browse lists the records in the table's order; the chosen one becomes the record shown, and
// closing the list without a choice leaves the record as it was.
TEST_F(EntryScreenTest, BrowseShowsTheChosenRecord)
{
    TownEntryScreen screen;
    showActive(screen);
    // Browse runs a modal list, so the click does not return until the list closes. The step is
    // therefore queued beforehand and runs inside the list's own event loop; calling driveList
    // after the click would be too late. The step is captured by value because the timer fires
    // after driveList has returned.
    auto driveList = [](std::function<void(PickListDialog&)> step) {
        QTimer::singleShot(0, [step] {
            auto* dialog = qobject_cast<PickListDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no list came up";
                return;
            }
            step(*dialog);
        });
    };
    QString firstShown;
    driveList([&](PickListDialog& d) {
        firstShown = d.view()->model()->index(0, 0).data().toString();
        // Rows count from 0 in code order: AMS, BTH, CLY, so row 2 is CLY.
        d.view()->setCurrentIndex(d.view()->model()->index(2, 0));
        QTest::keyClick(d.view(), Qt::Key_Return);
    });
    screen.navbar()->browseButton()->click();
    EXPECT_EQ(firstShown, QStringLiteral("AMS"));
    EXPECT_EQ(screen.unit->text(), QStringLiteral("CLY"));
    EXPECT_FALSE(screen.navigation().atTop());
    EXPECT_TRUE(screen.navbar()->topButton()->isEnabled());
    // Choosing from the list must leave the table in its unit order, or the navigation buttons
    // would follow another sequence.
    EXPECT_EQ(workspace().cursor(QStringLiteral("town")).order().toLower(), QStringLiteral("tunit"));

    driveList([](PickListDialog& d) { QTest::keyClick(d.view(), Qt::Key_Escape); });
    screen.navbar()->browseButton()->click();
    EXPECT_EQ(screen.unit->text(), QStringLiteral("CLY"));
}

TEST_F(EntryScreenTest, ShotOfTheScreenInViewAndEditMode)
{
    TownEntryScreen screen;
    // A set size gives both pictures the same dimensions.
    screen.resize(760, 420);
    showActive(screen);
    screen.navigation().move(QStringLiteral("NEXT"));
    saveShot(screen, folder(), QStringLiteral("hxform_view"));
    screen.editClicked();
    saveShot(screen, folder(), QStringLiteral("hxform_edit"));
    screen.editClicked();
}

} // namespace
} // namespace forms::test
