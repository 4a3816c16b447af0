// The crash entry screen driven as a clerk drives it: typing a form, storing and reverting it,
// starting the next form of a report, look-ups refused in view mode, the close question, and
// values that do not fit their fields.
#include "crash_screen_fixture.h"

#include "crashes/age_spinner.h"
#include "crashes/code_picker.h"
#include "crashes/crash_entry_screen.h"
#include "crashes/crash_registration.h"
#include "crashes/day_picker.h"
#include "crashes/mail_button.h"

#include "forms/nav_bar.h"
#include "forms/record_navigation.h"
#include "frame/error_log.h"
#include "frame/screen_registry.h"
#include "forms/browse_filter_store.h"
#include "support/screen_pictures.h"
#include "support/text_in_sight.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

namespace crashes::test {
namespace {

// Drives a real entry screen with keys, clicks and picks, then compares what its controls show,
// which notices it gave and what the crash table holds. The usual path is records put in with
// addCrash, then openScreen, then a click that starts an edit or a new record, then fields typed
// and left, and at last a click that stores or reverts. The two navigation buttons change meaning
// with the mode: Add starts a record in view mode but stores while editing, and Edit starts a
// change in view mode but reverts while editing. The order of clicks therefore decides what a test
// does.
class CrashEntryScreenTest : public CrashScreenFixture {
protected:
    // A screen shown and active, on its first record.
    std::unique_ptr<CrashEntryScreen> openScreen()
    {
        // The screen reads its tables, filter and window state as it opens, so whatever a test
        // wants it to find has to be in place before this call. The turn of the event loop lets
        // showing and activation take effect before the first key.
        auto screen = std::make_unique<CrashEntryScreen>();
        screen->show();
        screen->activateWindow();
        QApplication::processEvents();
        return screen;
    }

    // The cast gives null both for a name the screen does not know and for a control of another
    // type than T. The failure is recorded without ending the test, so a caller that must not go
    // on with null checks again.
    template <typename T = QLineEdit>
    static T* field(CrashEntryScreen& s, const char* name)
    {
        auto* w = qobject_cast<T*>(s.fieldControl(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Types into a text box and leaves it, as the Tab key would.
    static void type(CrashEntryScreen& s, const char* name, const QString& text)
    {
        // An ASSERT in a helper returns from the helper only; the test that called it goes on.
        QLineEdit* edit = field(s, name);
        ASSERT_NE(edit, nullptr);
        focus(s, edit);
        edit->clear();
        QTest::keyClicks(edit, text);
        // leaveField runs the field's checks and returns false when it refuses the value. That
        // makes this helper fit for values that are accepted; tests of refused values fill the
        // control and call leaveField themselves.
        ASSERT_TRUE(s.leaveField(edit)) << name << " " << text.toStdString();
    }

    // Picks a code from a picker's list, as a click on the row would.
    static void pick(CrashEntryScreen& s, const char* name, const QString& code)
    {
        auto* picker = field<CodePicker>(s, name);
        ASSERT_NE(picker, nullptr);
        // Stays -1 when no row carries the code. The loop does not stop at a match, so if a code
        // were listed twice the last row would be taken.
        int row = -1;
        for (int i = 0; i < picker->count(); ++i)
            if (picker->itemText(i) == code)
                row = i;
        ASSERT_GE(row, 0) << name << " lists no " << code.toStdString();
        // Qt's combo boxes send activated for a user's choice but not for setCurrentIndex, so the
        // signal is emitted by hand. Without it the row would change on screen and code listening
        // for a choice would not hear of it.
        picker->setCurrentIndex(row);
        emit picker->activated(row);
    }

    // Gives a control the focus, with its window active again (a list that closed leaves
    // no window active).
    static void focus(CrashEntryScreen& s, QWidget* w)
    {
        // The order matters: a control on a hidden page cannot take the focus, and QApplication
        // reports no focus widget until the window is active. Only then can setFocus be checked.
        showPageOf(s, w);
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }

    static void showPageOf(CrashEntryScreen& s, QWidget* w)
    {
        // A control that lies on none of the pages leaves the current page as it is.
        for (int i = 0; i < s.hxframe1()->count(); ++i)
            if (s.hxframe1()->widget(i)->isAncestorOf(w))
                s.hxframe1()->setCurrentIndex(i);
    }

    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A click returns nothing, and a store that is refused leaves the screen in edit mode. Tests
    // therefore look at navigation().editing() afterwards to learn whether the record went in.
    static void add(CrashEntryScreen& s) { click(s.navbar()->addButton()); }
    static void edit(CrashEntryScreen& s) { click(s.navbar()->editButton()); }

    // Sends the key straight to the given control and returns once it has been handled. No key
    // release follows, and the focus does not decide who receives it.
    static void press(QWidget* target, Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    // Use the reference only while the screen lives, because the cursor belongs to the screen's
    // own set of tables.
    data::Cursor& crashes(CrashEntryScreen& s) { return *s.navigation().cursor(); }
};

// Follows one form from an empty table to the stored record. Values are checked twice, on the
// screen before storing and in the file after it, so a computed field that is shown but not stored
// would be caught.
TEST_F(CrashEntryScreenTest, AFormTypedOnTheScreenIsStoredWithItsComputedFields)
{
    auto s = openScreen();
    ASSERT_FALSE(s->navigation().editing());
    add(*s);
    ASSERT_TRUE(s->navigation().adding());
    // The report number has the focus after Add, on page 1.
    EXPECT_EQ(s->hxframe1()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s->fieldControl(QStringLiteral("reportno")));

    // Typed in lower case and stored in upper case. It has eleven characters, one more than the
    // banner on the later pages shows, so the final B appears in the file but not there.
    type(*s, "reportno", QStringLiteral("2024-0012ab"));
    type(*s, "hpreccnt", QStringLiteral("1"));
    type(*s, "agent", QStringLiteral("hcso"));
    type(*s, "veped", QStringLiteral("2"));
    type(*s, "oh1date", QStringLiteral("03012024"));
    type(*s, "oh1time", QStringLiteral("0315"));
    type(*s, "unit", QStringLiteral("bth"));
    type(*s, "distfeet", QStringLiteral("2640"));
    pick(*s, "severe", QStringLiteral("2"));
    pick(*s, "type_inter", QStringLiteral("03"));
    type(*s, "unit_a", QStringLiteral("01"));
    // The ages are counted from the date of birth to the crash date typed above, not to today, so
    // the expected numbers do not change as time passes.
    type(*s, "dob_a", QStringLiteral("01311994"));
    type(*s, "dob_b", QStringLiteral("03022000"));
    pick(*s, "type_a", QStringLiteral("12"));
    pick(*s, "dui_b", QStringLiteral("3"));
    // Typed without a leading zero; it has to be read as the number 0.085.
    type(*s, "duitr_a", QStringLiteral(".085"));
    // The notes are a plain text box and not a QLineEdit, so type() cannot serve here and its
    // steps are done one by one.
    auto* notes = field<QPlainTextEdit>(*s, "notes");
    focus(*s, notes);
    QTest::keyClicks(notes, QStringLiteral("Unit 1 slid on ice"));
    ASSERT_TRUE(s->leaveField(notes));

    // Filled while typing: the day, the township's name, the miles, both ages.
    EXPECT_EQ(field<DayPicker>(*s, "oh1day")->code(), QStringLiteral("FRI"));
    EXPECT_EQ(field(*s, "city")->text().trimmed(), QStringLiteral("Bath Township"));
    // 2640 feet divided by 5280 feet to the mile is 0.5, shown with the field's four decimals.
    EXPECT_EQ(field(*s, "distmiles")->text().trimmed(), QStringLiteral("0.5000"));
    EXPECT_EQ(field<AgeSpinner>(*s, "age_a")->text(), QStringLiteral("30"));
    // Driver B was born on 03/02/2000 and the crash was on 03/01/2024, one day short of the 24th
    // birthday, so the age is 23. Driver A's birthday on 01/31 had already passed, which gives
    // 2024 - 1994 = 30.
    EXPECT_EQ(field<AgeSpinner>(*s, "age_b")->text(), QStringLiteral("23"));
    // Pages 2 to 4 show the report number, its first 10 characters.
    auto* banner = s->findChild<QLineEdit*>(QStringLiteral("REPORTNO2"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), QStringLiteral("2024-0012A"));

    add(*s); // stores
    EXPECT_FALSE(s->navigation().editing()) << forms::Notices::instance().last().toStdString();
    ASSERT_EQ(crashCount(), 1);
    EXPECT_EQ(storedText(1, "reportno"), QStringLiteral("2024-0012AB"));
    EXPECT_EQ(storedText(1, "agent"), QStringLiteral("HCSO"));
    EXPECT_EQ(stored(1, "oh1date").asDate(), QDate(2024, 3, 1));
    EXPECT_EQ(storedText(1, "oh1day"), QStringLiteral("FRI"));
    EXPECT_EQ(storedText(1, "oh1time"), QStringLiteral("0315"));
    EXPECT_EQ(storedText(1, "unit"), QStringLiteral("BTH"));
    EXPECT_EQ(storedText(1, "city"), QStringLiteral("Bath Township"));
    // Compared as numbers, so 0.5 and a stored 0.5000 need not have the same digits.
    EXPECT_EQ(stored(1, "distmiles").asNumber(), *dbf::Decimal::parse("0.5"));
    EXPECT_EQ(storedText(1, "severe"), QStringLiteral("2"));
    EXPECT_EQ(storedText(1, "type_inter"), QStringLiteral("03"));
    EXPECT_EQ(storedText(1, "type_a"), QStringLiteral("12"));
    EXPECT_EQ(storedText(1, "dui_b"), QStringLiteral("3"));
    EXPECT_EQ(stored(1, "age_a").asNumber(), *dbf::Decimal::parse("30"));
    EXPECT_EQ(stored(1, "age_b").asNumber(), *dbf::Decimal::parse("23"));
    EXPECT_EQ(stored(1, "duitr_a").asNumber(), *dbf::Decimal::parse("0.085"));
    EXPECT_EQ(storedText(1, "notes"), QStringLiteral("Unit 1 slid on ice"));
}

// Covers a typed field, a picked code and a day the screen filled by itself, since a revert has to
// undo all three kinds of change.
TEST_F(CrashEntryScreenTest, RevertingAnEditPutsBackWhatTheFileHolds)
{
    addCrash({{"reportno", txt("2024-0001")}, {"hpreccnt", num(1)}, {"agent", txt("HCSO")},
              {"weather", txt("02")}, {"oh1date", day(2024, 2, 3)}, {"oh1day", txt("SAT")}});
    auto s = openScreen();
    edit(*s);
    ASSERT_TRUE(s->navigation().editing());
    type(*s, "agent", QStringLiteral("ohp"));
    pick(*s, "weather", QStringLiteral("05"));
    // 02/04/2024 is a Sunday, so the day moves on from the stored SAT without being touched. The
    // revert must bring it back along with the date.
    type(*s, "oh1date", QStringLiteral("02042024"));
    EXPECT_EQ(field<DayPicker>(*s, "oh1day")->code(), QStringLiteral("SUN"));
    edit(*s); // reverts
    EXPECT_FALSE(s->navigation().editing());
    EXPECT_EQ(field(*s, "agent")->text().trimmed(), QStringLiteral("HCSO"));
    EXPECT_EQ(field<CodePicker>(*s, "weather")->code().trimmed(), QStringLiteral("02"));
    EXPECT_EQ(field<DayPicker>(*s, "oh1day")->code().trimmed(), QStringLiteral("SAT"));
    // The file is read as well as the controls, because a control that shows the old value does
    // not prove that the record was left alone.
    EXPECT_EQ(storedText(1, "agent"), QStringLiteral("HCSO"));
    EXPECT_EQ(storedText(1, "weather"), QStringLiteral("02"));
    EXPECT_EQ(stored(1, "oh1date").asDate(), QDate(2024, 2, 3));
    // Reverting a new record takes it away again.
    add(*s);
    type(*s, "reportno", QStringLiteral("2024-0002"));
    edit(*s);
    EXPECT_EQ(crashCount(), 1);
    // With the new record gone, the screen is back on the record it showed before Add.
    EXPECT_EQ(field(*s, "reportno")->text().trimmed(), QStringLiteral("2024-0001"));
}

// A picker shows a stored value it does not list just as it stands, and leaving the picker without
// a choice must not write. Otherwise storing an unrelated change, here the agent, would wipe data
// the clerk never touched.
TEST_F(CrashEntryScreenTest, StoredValuesNoControlCouldOfferSurviveEditAndStore)
{
    // An import's day, a code the re-pad left, an age past 999 and a code no longer listed.
    addCrash({{"reportno", txt("2023-0100")}, {"oh1day", txt("XYZ")}, {"weather", txt("00")},
              {"type_a", txt("77")}, {"light_1", txt("5")}});
    auto s = openScreen();
    EXPECT_EQ(field<DayPicker>(*s, "oh1day")->currentText(), QStringLiteral("XYZ"));
    EXPECT_EQ(field<CodePicker>(*s, "weather")->currentText(), QStringLiteral("00"));
    // showsUnlisted tells that the text on show comes from the record and is not one of the
    // picker's own rows.
    EXPECT_TRUE(field<CodePicker>(*s, "type_a")->showsUnlisted());
    edit(*s);
    type(*s, "agent", QStringLiteral("HCSO"));
    // Passing through the controls writes nothing back.
    for (const char* name : {"oh1day", "weather", "type_a", "light_1"})
        ASSERT_TRUE(s->leaveField(s->fieldControl(QString::fromLatin1(name)))) << name;
    add(*s);
    ASSERT_FALSE(s->navigation().editing()) << forms::Notices::instance().last().toStdString();
    EXPECT_EQ(storedText(1, "agent"), QStringLiteral("HCSO"));
    EXPECT_EQ(storedText(1, "oh1day"), QStringLiteral("XYZ"));
    EXPECT_EQ(storedText(1, "weather"), QStringLiteral("00"));
    EXPECT_EQ(storedText(1, "type_a"), QStringLiteral("77"));
    EXPECT_EQ(storedText(1, "light_1"), QStringLiteral("5"));
}

TEST_F(CrashEntryScreenTest, ValuesThatDoNotFitAreRefusedAsTheyAreTyped)
{
    addCrash({{"reportno", txt("2024-0003")}, {"age_a", num(41)}, {"distfeet", dec("12.50")}});
    auto s = openScreen();
    edit(*s);
    // One refusal: the field, the text put into it and the whole notice expected, which names the
    // field by its label and repeats the value.
    struct Case { const char* field; const char* typed; const char* notice; };
    // Each value breaks one rule. 1000 is one above the largest age, 12345678 has one digit too
    // many before the point, 1.23456 has five decimals where four fit, February has no 30th day,
    // and 2575 would be hour 25 and minute 75.
    const Case cases[] = {
        {"age_a", "1000", "Age-A: 1000 is too large; the largest value is 999"},
        {"age_a", "-3", "Age-A: -3 cannot be negative"},
        {"distfeet", "12345678", "Dist. In Feet: 12345678 is too large; the largest value is 9999999.99"},
        {"distmiles", "1.23456", "Dist. In Miles: 1.23456 has more than 4 decimals"},
        {"hpreccnt", "-1", "Form Number: -1 cannot be negative"},
        {"oh1date", "02302024", "Date Of Crash: 02/30/2024 is not a valid date (MM/DD/YYYY)"},
        {"oh1time", "2575", "Time: 2575 is not a time of day (HHMM on a 24-hour clock, such as 0300)"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the notice read below must come from this value and not
        // from the case before.
        forms::Notices::instance().clear();
        QWidget* w = s->fieldControl(QString::fromLatin1(c.field));
        ASSERT_NE(w, nullptr);
        // setText puts the whole value in at once, so it is leaveField that has to refuse it,
        // whatever the control would have done with single keys.
        if (auto* age = qobject_cast<AgeSpinner*>(w))
            age->setText(QString::fromLatin1(c.typed));
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(QString::fromLatin1(c.typed));
        EXPECT_FALSE(s->leaveField(w)) << c.field << " " << c.typed;
        EXPECT_EQ(forms::Notices::instance().last(), QString::fromLatin1(c.notice)) << c.field;
    }
    // What was refused never reached the record, and the controls show what it holds.
    EXPECT_EQ(crashes(*s).value(QStringLiteral("age_a")).asNumber(), *dbf::Decimal::parse("41"));
    // After a refusal here the box goes back to the value in the record. An unreadable date is
    // treated differently when it is typed in: the test further down expects it to stay in its
    // box.
    EXPECT_EQ(field<AgeSpinner>(*s, "age_a")->text(), QStringLiteral("41"));
    EXPECT_EQ(field(*s, "distfeet")->text().trimmed(), QStringLiteral("12.50"));
    // Storing while a refused value is still in its box stays in edit mode.
    auto* age = field<AgeSpinner>(*s, "age_a");
    focus(*s, age);
    age->setText(QStringLiteral("1000"));
    add(*s);
    EXPECT_TRUE(s->navigation().editing());
    // Reverts, which drops the 1000 still in the box and leaves the stored 41.
    edit(*s);
    EXPECT_EQ(stored(1, "age_a").asNumber(), *dbf::Decimal::parse("41"));
}

// The new form falls into three groups: values carried over (report number, crash date, weather,
// number of vehicles), numbers that move on (form and unit numbers), and fields that start empty
// (the township name and the details of the people).
TEST_F(CrashEntryScreenTest, DuplicateRecordStartsTheNextFormOfTheReport)
{
    addCrash({{"reportno", txt("2024-0040")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 4, 2)},
              {"oh1day", txt("TUE")}, {"unit", txt("BTH")}, {"city", txt("Bath Township")},
              {"roadname", txt("ELM RIDGE RD")}, {"route", txt("CR-12")}, {"weather", txt("02")},
              {"veped", num(4)}, {"unit_a", txt("01")}, {"unit_b", txt("02")}, {"type_a", txt("01")},
              {"age_a", num(35)}, {"injury_a", txt("1")}});
    auto s = openScreen();
    QPushButton* duplicate = s->duplicateButton();
    ASSERT_TRUE(duplicate->isEnabled());
    click(duplicate);
    ASSERT_TRUE(s->navigation().adding());
    // In add mode the button cannot be reached.
    EXPECT_FALSE(duplicate->isEnabled());
    // The form copied is number 1, so this one becomes 2.
    EXPECT_EQ(field(*s, "hpreccnt")->text().trimmed(), QStringLiteral("2"));
    // Units 01 and 02 are on the first form, so the second goes on with 03 and 04, leading zero
    // kept.
    EXPECT_EQ(field(*s, "unit_a")->text().trimmed(), QStringLiteral("03"));
    EXPECT_EQ(field(*s, "unit_b")->text().trimmed(), QStringLiteral("04"));
    EXPECT_EQ(field(*s, "reportno")->text().trimmed(), QStringLiteral("2024-0040"));
    EXPECT_EQ(field(*s, "city")->text().trimmed(), QString());
    EXPECT_EQ(field<CodePicker>(*s, "type_a")->code().trimmed(), QString());
    type(*s, "unit", QStringLiteral("BTH")); // leaving the township again fills the name
    add(*s);
    ASSERT_FALSE(s->navigation().editing());
    ASSERT_EQ(crashCount(), 2);
    EXPECT_EQ(storedText(2, "reportno"), QStringLiteral("2024-0040"));
    EXPECT_EQ(stored(2, "oh1date").asDate(), QDate(2024, 4, 2));
    EXPECT_EQ(storedText(2, "weather"), QStringLiteral("02"));
    EXPECT_EQ(storedText(2, "city"), QStringLiteral("Bath Township"));
    EXPECT_EQ(stored(2, "veped").asNumber(), *dbf::Decimal::parse("4"));
    EXPECT_EQ(stored(2, "hpreccnt").asNumber(), *dbf::Decimal::parse("2"));
    EXPECT_EQ(storedText(2, "type_a"), QString());
    EXPECT_EQ(storedText(2, "injury_a"), QString());
    // An age counts as empty when it is either null or zero.
    EXPECT_TRUE(stored(2, "age_a").isNull() || stored(2, "age_a").asNumber().isZero());
    // Reverting the next form leaves the report as it was.
    click(duplicate);
    ASSERT_TRUE(s->navigation().adding());
    // The form now on screen is the stored number 2, so the next is 3.
    EXPECT_EQ(field(*s, "hpreccnt")->text().trimmed(), QStringLiteral("3"));
    edit(*s);
    EXPECT_EQ(crashCount(), 2);
}

// With no form on screen (an empty crash table) there is nothing to copy: the button, in sight
// below the pages, cannot be pressed and starts nothing.
TEST_F(CrashEntryScreenTest, DuplicateRecordWantsAFormToCopy)
{
    auto s = openScreen();
    ASSERT_FALSE(s->navigation().hasRecord());
    EXPECT_FALSE(s->duplicateButton()->isEnabled());
    // Called directly to get round the disabled button: the method itself also has to do nothing
    // when there is no record, since a button's state does not guard other callers.
    s->duplicateRecord();
    EXPECT_FALSE(s->navigation().editing());
    EXPECT_EQ(crashCount(), 0);
}

// The 1 is put in when the new record starts, before anything is typed, and is stored like a typed
// value. It is only a starting value: typing 4 over it stores 4.
TEST_F(CrashEntryScreenTest, ANewFormStartsAsFormOne)
{
    auto s = openScreen();
    add(*s);
    ASSERT_TRUE(s->navigation().adding());
    EXPECT_EQ(field(*s, "hpreccnt")->text().trimmed(), QStringLiteral("1"));
    type(*s, "reportno", QStringLiteral("2024-0101"));
    add(*s);
    ASSERT_FALSE(s->navigation().editing()) << forms::Notices::instance().last().toStdString();
    EXPECT_EQ(stored(1, "hpreccnt").asNumber(), *dbf::Decimal::parse("1"));
    // A form number the user types stays as typed.
    add(*s);
    type(*s, "hpreccnt", QStringLiteral("4"));
    add(*s);
    EXPECT_EQ(stored(2, "hpreccnt").asNumber(), *dbf::Decimal::parse("4"));
}

TEST_F(CrashEntryScreenTest, ADateOfBirthAfterTheCrashClearsTheAgeAndSaysWhy)
{
    addCrash({{"reportno", txt("2024-0050")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 3, 1)}});
    auto s = openScreen();
    edit(*s);
    type(*s, "dob_a", QStringLiteral("03011990"));
    // 03/01/1990 to 03/01/2024 is exactly 34 years; a birthday on the day of the crash already
    // counts.
    EXPECT_EQ(field<AgeSpinner>(*s, "age_a")->text(), QStringLiteral("34"));
    // One day after the crash. type() expects leaveField to succeed, so the date itself is
    // accepted and kept; only the age that cannot be worked out is cleared, and the notice says
    // so.
    type(*s, "dob_a", QStringLiteral("03022024"));
    EXPECT_EQ(forms::Notices::instance().last(),
              QStringLiteral("DOB-A: 03/02/2024 is after the crash date 03/01/2024; Age-A: cleared"));
    // Blank and 0 are both taken as a cleared age.
    EXPECT_TRUE(field<AgeSpinner>(*s, "age_a")->text().trimmed().isEmpty()
                || field<AgeSpinner>(*s, "age_a")->text().trimmed() == QLatin1String("0"));
    type(*s, "dob_b", QStringLiteral("01011990"));
    // The date typed just before puts an age in Age-B, so that this later one has something to
    // clear.
    type(*s, "dob_b", QStringLiteral("12312030"));
    add(*s);
    ASSERT_FALSE(s->navigation().editing());
    EXPECT_EQ(stored(1, "dob_a").asDate(), QDate(2024, 3, 2));
    EXPECT_TRUE(stored(1, "age_a").isNull() || stored(1, "age_a").asNumber().isZero());
    EXPECT_TRUE(stored(1, "age_b").isNull() || stored(1, "age_b").asNumber().isZero());
}

// A date that cannot be read blocks the store for as long as it stands in its box, even after the
// clerk has gone on to another field. Once it is corrected, the other changes made meanwhile are
// stored with it.
TEST_F(CrashEntryScreenTest, AnUnreadableDateStaysAsTypedAndIsNotStoredOver)
{
    addCrash({{"reportno", txt("2024-0060")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 3, 1)}});
    auto s = openScreen();
    edit(*s);
    QLineEdit* date = field(*s, "oh1date");
    focus(*s, date);
    // The box already holds the stored date; selecting it all makes the typed digits replace it.
    // type() is not used because it expects the value to be accepted.
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("13452026"));
    EXPECT_FALSE(s->leaveField(date));
    // Eight digits were typed; the field shows them with slashes, as month 13 and day 45.
    EXPECT_EQ(date->text(), QStringLiteral("13/45/2026")) << "what was typed stays";
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Date Of Crash: 13/45/2026 is not a valid date (MM/DD/YYYY)"));
    type(*s, "agent", QStringLiteral("HCSO"));
    add(*s);
    // The focus has moved on to the agent by now, so this refusal cannot come from the field in
    // use alone: the store must look at the date box again.
    EXPECT_TRUE(s->navigation().editing());
    EXPECT_EQ(date->text(), QStringLiteral("13/45/2026"));
    EXPECT_EQ(stored(1, "oh1date").asDate(), QDate(2024, 3, 1));

    type(*s, "oh1date", QStringLiteral("03152024"));
    add(*s);
    EXPECT_FALSE(s->navigation().editing()) << forms::Notices::instance().last().toStdString();
    EXPECT_EQ(stored(1, "oh1date").asDate(), QDate(2024, 3, 15));
    EXPECT_EQ(storedText(1, "agent"), QStringLiteral("HCSO"));
}

TEST_F(CrashEntryScreenTest, DeleteClearsAPickedCodeAndDay)
{
    addCrash({{"reportno", txt("2024-0070")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 4, 2)},
              {"oh1day", txt("TUE")}, {"weather", txt("02")}, {"severe", txt("2")}});
    auto s = openScreen();
    // In view mode the key changes nothing.
    auto* weather = field<CodePicker>(*s, "weather");
    focus(*s, weather);
    QTest::keyClick(weather, Qt::Key_Delete);
    EXPECT_EQ(weather->code(), QStringLiteral("02"));

    edit(*s);
    focus(*s, weather);
    QTest::keyClick(weather, Qt::Key_Delete);
    // The picker is blank at once, before the field is left.
    EXPECT_EQ(weather->currentText(), QString());
    auto* day = field<DayPicker>(*s, "oh1day");
    focus(*s, day);
    QTest::keyClick(day, Qt::Key_Backspace);
    // leaveField is not called for either control, so the cleared values have to reach the record
    // by the focus moving on or by the store itself.
    add(*s);
    ASSERT_FALSE(s->navigation().editing()) << forms::Notices::instance().last().toStdString();
    EXPECT_EQ(storedText(1, "weather"), QString());
    // The crash date is still there and falls on a Tuesday, yet the day stays empty: storing does
    // not work it out again over the clerk's choice.
    EXPECT_EQ(storedText(1, "oh1day"), QString());
    EXPECT_EQ(storedText(1, "severe"), QStringLiteral("2")) << "only the cleared fields change";
}

TEST_F(CrashEntryScreenTest, MailWithoutAMailProgramIsToldAndLogged)
{
    addCrash({{"reportno", txt("2024-0080")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 4, 2)}});
    frame::ErrorLog log(QDir(folder()).filePath(QStringLiteral("errorlog.txt")));
    frame::ErrorLog::install(&log);
    // Stands in for the system's way of opening a mailto address and reports failure, so the test
    // starts no mail program.
    MailButton::setOpener([](const QUrl&) { return false; });
    // Puts the shared state back even when an ASSERT leaves the test early. Locals are destroyed
    // in reverse order, so this runs after the screen is gone and before the log is, and no
    // pointer to a dead log stays installed.
    struct Reset {
        ~Reset()
        {
            frame::ErrorLog::install(nullptr);
            MailButton::setOpener([](const QUrl&) { return true; });
        }
    } reset;
    auto s = openScreen();
    click(s->mailButton());
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("No mail program could be started for this record"));
    const auto entries = log.entries();
    // One failed attempt makes one entry, of kind Mail, with the address that could not be opened
    // in its message.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].kind, QStringLiteral("Mail"));
    EXPECT_TRUE(entries[0].message.contains(QStringLiteral("mailto:"))) << entries[0].message.toStdString();
}

TEST_F(CrashEntryScreenTest, ViewModeRefusesEveryLookupF10Included)
{
    addCrash({{"reportno", txt("2024-0050")}, {"route", txt("OLD-1")}, {"roadname", txt("OLD ROAD")}});
    auto s = openScreen();
    // Asks for the first row of a list when one is shown. It is set once, and serves both lists
    // opened in edit mode further down; the view-mode loop must leave it nothing to pick.
    pickWhenShown(0);
    for (const char* name : {"route", "roadname", "unit", "city"}) {
        QWidget* w = s->fieldControl(QString::fromLatin1(name));
        focus(*s, w);
        // Three ways to ask for a list are tried on each field: the F5 key, the F10 key and the
        // screen's own f10key method, so a check in the key handling alone would not be enough.
        press(w, Qt::Key_F5);
        press(w, Qt::Key_F10);
        s->f10key();
    }
    EXPECT_TRUE(shownLists().isEmpty());
    // The refusal is silent: there is no list and no notice either.
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
    EXPECT_EQ(storedText(1, "route"), QStringLiteral("OLD-1"));

    // In edit mode F10 on the route opens the road list, which fills the road name too.
    edit(*s);
    QWidget* route = s->fieldControl(QStringLiteral("route"));
    focus(*s, route);
    press(route, Qt::Key_F10);
    ASSERT_EQ(shownLists().size(), 1);
    // The pick replaces the stored OLD-1, and the road name follows from the same row of the list.
    EXPECT_EQ(field(*s, "route")->text().trimmed(), QStringLiteral("CR-12"));
    EXPECT_EQ(field(*s, "roadname")->text().trimmed(), QStringLiteral("ELM RIDGE RD"));
    // F5 on the township code opens the township list, which fills the name too.
    QWidget* unit = s->fieldControl(QStringLiteral("unit"));
    focus(*s, unit);
    press(unit, Qt::Key_F5);
    ASSERT_EQ(shownLists().size(), 2);
    EXPECT_EQ(field(*s, "unit")->text().trimmed(), QStringLiteral("BTH"));
    EXPECT_EQ(field(*s, "city")->text().trimmed(), QStringLiteral("Bath Township"));
    // After the pick the township order still serves a typed code (the list had its own cursor).
    type(*s, "unit", QStringLiteral("CLY"));
    EXPECT_EQ(field(*s, "city")->text(), QStringLiteral("Clay Township of the Long Name"));
    // A coded field has no list behind F5: the dispatcher says so.
    QWidget* weather = s->fieldControl(QStringLiteral("weather"));
    focus(*s, weather);
    forms::Notices::instance().clear();
    press(weather, Qt::Key_F5);
    // Still the two lists opened above, so this key showed none.
    EXPECT_EQ(shownLists().size(), 2);
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Popup selection is not available for this field"));
    add(*s);
    EXPECT_EQ(storedText(1, "route"), QStringLiteral("CR-12"));
    EXPECT_EQ(storedText(1, "city"), QStringLiteral("Clay Township of the Long Name"));
}

TEST_F(CrashEntryScreenTest, ClosingWithChangesAsksWhetherToSaveThem)
{
    addCrash({{"reportno", txt("2024-0060")}, {"agent", txt("HCSO")}});
    // The answer given, whether the screen stays open, the agent found in the file afterwards and
    // the number of records.
    struct Case { forms::MessageAnswer answer; bool stays; const char* agent; int64_t records; };
    // Yes has to come last: it stores OHP, while the two cases before it expect the file still to
    // hold HCSO.
    const Case cases[] = {
        {forms::MessageAnswer::Cancel, true, "HCSO", 1},
        {forms::MessageAnswer::No, false, "HCSO", 1},
        {forms::MessageAnswer::Yes, false, "OHP", 1},
    };
    for (const Case& c : cases) {
        auto s = openScreen();
        edit(*s);
        type(*s, "agent", QStringLiteral("OHP"));
        seams().messages.clear();
        seams().answers = {c.answer};
        // close() returns false when the screen refuses to close, as it does after Cancel.
        EXPECT_EQ(s->close(), !c.stays) << int(c.answer);
        ASSERT_EQ(seams().messages.size(), 1);
        // The fixture keeps each message as its title and its text with a bar between them.
        EXPECT_EQ(seams().messages.first(),
                  QStringLiteral("Ohio Traffic Crash Report|Save the changes to this crash record before closing?"));
        EXPECT_EQ(s->navigation().editing(), c.stays);
        if (c.stays) {
            EXPECT_EQ(field(*s, "agent")->text(), QStringLiteral("OHP")); // nothing typed is lost
            // After Cancel the change is still open. It is reverted so that the file and the next
            // case start from HCSO again.
            edit(*s);
        }
        // The screen and its tables are gone before the file is read, so the check sees what
        // closing really left behind.
        s.reset();
        EXPECT_EQ(storedText(1, "agent"), QString::fromLatin1(c.agent)) << int(c.answer);
        EXPECT_EQ(crashCount(), c.records);
    }
    // A new record the user does not keep goes with the answer No; in view mode nothing is asked.
    auto s = openScreen();
    add(*s);
    type(*s, "reportno", QStringLiteral("2024-0061"));
    seams().messages.clear();
    // Answering No takes the unfinished record out of the table, not just off the screen, so the
    // count below stays at 1.
    seams().answers = {forms::MessageAnswer::No};
    EXPECT_TRUE(s->close());
    EXPECT_EQ(crashCount(), 1);
    auto v = openScreen();
    seams().messages.clear();
    EXPECT_TRUE(v->close());
    EXPECT_TRUE(seams().messages.isEmpty());
}

TEST_F(CrashEntryScreenTest, TheScreenWorksInItsOwnSetOfTables)
{
    addCrash({{"reportno", txt("2024-0070")}, {"oh1date", day(2024, 1, 9)}});
    // Stored second but dated a week earlier than the first, so record order and date order differ
    // and the record on show tells which one is in use.
    addCrash({{"reportno", txt("2024-0071")}, {"oh1date", day(2024, 1, 2)}});
    auto s = openScreen();
    // With tables of its own, the screen can move, sort and filter without disturbing whoever uses
    // the shared set.
    EXPECT_NE(&s->workspace(), &data::Runtime::current().shared());
    for (const char* alias : {"oh1", "town", "oh1opt", "rdmast"})
        EXPECT_TRUE(s->workspace().isOpen(QString::fromLatin1(alias))) << alias;
    EXPECT_FALSE(data::Runtime::current().shared().isOpen(QStringLiteral("oh1")));
    EXPECT_EQ(s->workspace().find(QStringLiteral("oh1"))->order(), QStringLiteral("oh1date"));
    // Typing a township code looks its name up through this order.
    EXPECT_EQ(s->workspace().find(QStringLiteral("town"))->order(), QStringLiteral("tunit"));
    // In date order the earlier crash comes first.
    EXPECT_EQ(field(*s, "reportno")->text().trimmed(), QStringLiteral("2024-0071"));
    EXPECT_EQ(s->objectName(), QStringLiteral("oh1form"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Ohio Traffic Crash Report"));
    QStringList captions;
    for (int i = 0; i < s->hxframe1()->count(); ++i)
        captions << s->hxframe1()->tabText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3"),
                                     QStringLiteral("Notes")}));
    // Browse is there in view mode.
    EXPECT_TRUE(s->navbar()->browseButton()->isEnabled());
    EXPECT_FALSE(s->navbar()->browseButton()->isHidden());
    EXPECT_EQ(field(*s, "route")->statusTip(), QStringLiteral("Press F10 for Popup of Road Sections by Route"));
    EXPECT_EQ(field(*s, "roadname")->statusTip(), QStringLiteral("Press F10 for Popup of Road Sections by Road Name"));
    EXPECT_EQ(field(*s, "unit")->statusTip(), QStringLiteral("Press F10 for Popup of Valid Townships"));
    EXPECT_EQ(field(*s, "city")->statusTip(), QStringLiteral("Press F10 for Popup of Townships"));
    // The hint shows on the screen's own hint line while the field has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    auto* hint = s->findChild<QLabel*>(QStringLiteral("statusLine"));
    ASSERT_NE(hint, nullptr);
    // The hint follows the focus; no mouse has to rest on the field.
    field(*s, "route")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(hint->text(), QStringLiteral("Press F10 for Popup of Road Sections by Route"));
    EXPECT_TRUE(hint->isVisibleTo(s.get()));
    EXPECT_EQ(s->mailButton()->objectName(), QStringLiteral("Mailbtn1"));
    EXPECT_TRUE(s->mailButton()->mailUrl().toString().contains(QStringLiteral("2024-0071")));
    // Deleted records are hidden in the screen's set.
    EXPECT_TRUE(s->workspace().hideDeleted());
}

// Order and filter are read from the store both on opening and at each redraw. The cases run on
// one cursor, one after the other, so each also shows that what the case before left is replaced.
TEST_F(CrashEntryScreenTest, TheStoredFilterIsPutBackAtEveryRedraw)
{
    addCrash({{"reportno", txt("2024-0080")}, {"agent", txt("HCSO")}, {"oh1date", day(2024, 1, 1)}});
    addCrash({{"reportno", txt("2024-0081")}, {"agent", txt("OHP")}, {"oh1date", day(2024, 1, 2)}});
    create(forms::filterStoreSchema());
    const forms::BrowseFilterStore store(folder());
    ASSERT_TRUE(store.exists());
    // The arguments are the name the row is kept under, the condition and the order.
    ASSERT_FALSE(store.write(QStringLiteral("Oh1"), QStringLiteral("agent = 'OHP'"), QStringLiteral("reportno")).failed());
    auto s = openScreen();
    data::Cursor& c = crashes(*s);
    EXPECT_EQ(c.order(), QStringLiteral("reportno"));
    EXPECT_EQ(c.filterText(), QStringLiteral("agent = 'OHP'"));
    // Another filter written by the browse dialog is seen at the next redraw.
    ASSERT_FALSE(store.write(QStringLiteral("Oh1"), QString(), QStringLiteral("Record#")).failed());
    s->redraw();
    // An order of Record# means none: the cursor's order is empty and records come as they lie in
    // the table.
    EXPECT_EQ(c.order(), QString());
    EXPECT_EQ(c.filterText(), QString());
    // A condition the restricted language refuses puts no filter on, with a notice.
    ASSERT_FALSE(store.write(QStringLiteral("Oh1"), QStringLiteral("agent = 'X' .OR. FILE('c:/x')"), QString()).failed());
    // The history is emptied so that an entry found after the redraw must come from the refused
    // condition.
    forms::Notices::instance().clear();
    s->redraw();
    EXPECT_EQ(c.filterText(), QString());
    EXPECT_FALSE(forms::Notices::instance().history().isEmpty());
    // So does an order the crash table does not have.
    ASSERT_FALSE(store.write(QStringLiteral("Oh1"), QStringLiteral("agent = 'OHP'"), QStringLiteral("nosuchtag")).failed());
    forms::Notices::instance().clear();
    s->redraw();
    // The condition is good by itself, yet it is not put on either: filter and order are taken
    // together or not at all.
    EXPECT_EQ(c.filterText(), QString());
    EXPECT_EQ(c.order(), QString());
    EXPECT_FALSE(forms::Notices::instance().history().isEmpty());
    // A store without the row clears both, and the record shown stays where it was.
    ASSERT_FALSE(store.write(QStringLiteral("Oh1"), QStringLiteral("agent = 'OHP'"), QStringLiteral("agent")).failed());
    s->redraw();
    ASSERT_EQ(c.order(), QStringLiteral("agent"));
    const int64_t at = c.recno();
    const QString file = store.locate();
    ASSERT_TRUE(QFile::remove(file));
    // The table's memo file goes too. Its name is the table's with the last three letters, the
    // extension, changed to fpt. The store created next is then empty, without the row.
    QFile::remove(file.left(file.size() - 3) + QStringLiteral("fpt"));
    create(forms::filterStoreSchema());
    s->redraw();
    EXPECT_EQ(c.order(), QString());
    EXPECT_EQ(c.filterText(), QString());
    // Clearing order and filter must not move the cursor, or the clerk would find another record
    // on screen after a redraw.
    EXPECT_EQ(c.recno(), at);
}

TEST_F(CrashEntryScreenTest, TheMaxkMarkerOpensTheScreenMaximised)
{
    QFile marker(QDir(folder()).filePath(QStringLiteral("maxk")));
    // Opening for writing creates the file. It stays empty, because its presence in the folder is
    // what counts and not its content.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    auto s = openScreen();
    EXPECT_TRUE(s->windowState() & Qt::WindowMaximized);
}

TEST_F(CrashEntryScreenTest, TheMenuOpensTheEntryScreenInAWindowOfItsOwn)
{
    addCrash({{"reportno", txt("2024-0090")}});
    crashes::registerCrashRecords();
    const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QStringLiteral("oh1"));
    ASSERT_NE(entry, nullptr);
    // Parent of the screen, never shown itself. The screen is its child and still has to be a
    // window of its own.
    QWidget main;
    entry->open(&main);
    auto* screen = main.findChild<CrashEntryScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isWindow());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(field(*screen, "reportno")->text().trimmed(), QStringLiteral("2024-0090"));
    // Goes null by itself when the screen is destroyed, whereas the plain pointer must not be used
    // after that.
    QPointer<CrashEntryScreen> alive(screen);
    EXPECT_TRUE(screen->close());
    // A widget deleted through deleteLater goes only when its event is handled, and the test runs
    // no event loop that would do it. Sending the waiting deletions makes it happen here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // closing releases it and its tables
}

} // namespace
} // namespace crashes::test

namespace crashes::test {
namespace {

// A whole form, as an officer fills it, shown page by page for a look (oh1-*.png in the shots
// folder) at 800x600, 1280x1024 and between: on each, labels whole, no overlaps, nothing that
// scrolls sideways, every value whole in its box, and the command buttons in sight even with
// the page scrolled to its foot.
TEST_F(CrashEntryScreenTest, FourPagesOfAFilledFormForALook)
{
    // The record goes into the table directly, past the screen, so computed fields are given ready
    // made and must agree: 1320 feet is 0.25 mile, and a birth on 11/05/1971 gives age 52 on
    // 03/01/2024.
    addCrash({{"reportno", txt("2024-00312")}, {"hpreccnt", num(1)}, {"severe", txt("2")}, {"hitskip", txt("1")},
              {"agent", txt("HCSO")}, {"veped", num(2)}, {"oh1date", day(2024, 3, 1)}, {"oh1day", txt("FRI")},
              {"oh1time", txt("1735")}, {"unit", txt("BTH")}, {"city", txt("Bath Township")},
              {"latitude", dec("41.17523400")}, {"longitude", dec("-81.63807100")}, {"roadname", txt("ELM RIDGE RD")},
              {"route", txt("CR-12")}, {"dir2", txt("N")}, {"distfeet", dec("1320.00")}, {"distmiles", dec("0.2500")},
              {"distref", txt("MILL CREEK RD")}, {"type_inter", txt("03")}, {"occur", txt("1")}, {"roadcont", txt("3")},
              {"roadc_1", txt("02")}, {"roadc_2", txt("04")}, {"impact", txt("6")}, {"weather", txt("02")},
              {"light_1", txt("3")}, {"light_2", txt("7")}, {"bus", txt("2")}, {"workzone", txt("2")},
              {"typezone", txt("")}, {"loczone", txt("")}, {"workers", txt("2")}, {"hazmat", txt("2")},
              {"unit_a", txt("01")}, {"unit_b", txt("02")}, {"type_a", txt("04")}, {"type_b", txt("14")},
              {"locnm_a", txt("01")}, {"preca_a", txt("01")}, {"preca_b", txt("06")}, {"contc_a", txt("01")},
              {"contc_b", txt("12")}, {"defect_a", txt("01")}, {"soe_a1", txt("20")}, {"soe_a2", txt("03")},
              {"soe_b1", txt("20")}, {"control_a", txt("04")}, {"control_b", txt("04")}, {"frdir_a", txt("1")},
              {"todir_a", txt("1")}, {"frdir_b", txt("3")}, {"todir_b", txt("7")}, {"age_a", num(30)},
              {"dob_a", day(1994, 1, 31)}, {"sex_a", txt("F")}, {"age_b", num(52)}, {"dob_b", day(1971, 11, 5)},
              {"sex_b", txt("M")}, {"off_a", txt("4511.21")}, {"offdes_a", txt("ASSURED CLEAR DISTANCE")},
              {"duits_a", txt("1")}, {"duitt_a", txt("1")}, {"duitr_a", dec("0.085")}, {"duits_b", txt("2")},
              {"cond_a", txt("1")}, {"cond_b", txt("5")}, {"dui_a", txt("1")}, {"dui_b", txt("3")},
              {"drugts_a", txt("1")}, {"drugtt_a", txt("1")}, {"injury_a", txt("5")}, {"injury_b", txt("4")},
              {"safe_a", txt("04")}, {"safe_b", txt("04")}, {"pos_a", txt("01")}, {"pos_b", txt("03")},
              {"eject_a", txt("1")}, {"eject_b", txt("1")}, {"trap_a", txt("1")}, {"trap_b", txt("1")},
              {"notes", txt("Unit 1 northbound on Elm Ridge Rd failed to stop for traffic slowing ahead and struck "
                            "Unit 2 in the rear. Light snow, road wet. Driver of unit 1 complained of neck pain.")}});
    auto s = openScreen();
    // Names for the pictures, in the order of the tabs. They are picked by tab number, so a page
    // added to the screen needs a name here as well.
    const char* names[] = {"page1", "page2", "page3", "notes"};
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024), QSize(1100, 760)}) {
        SCOPED_TRACE(size.width());
        s->resize(size);
        for (int i = 0; i < s->hxframe1()->count(); ++i) {
            s->hxframe1()->setCurrentIndex(i);
            QApplication::processEvents();
            // Page and width go into the picture's name, such as oh1-page1-800, so that one size
            // does not overwrite another.
            testsupport::expectWholeScreen(*s, folder(), QStringLiteral("oh1-%1-%2").arg(QLatin1String(names[i])).arg(size.width()));
            testsupport::expectTextBoxesShowTheirValues(*s);
            // Scrolled to the foot of the page, Duplicate Record and Mail are still in sight.
            QScrollBar* down = s->findChild<QScrollArea*>(QStringLiteral("bodyScroll"))->verticalScrollBar();
            // A maximum of 0 means the page fits as a whole, and then there is no foot to scroll
            // to.
            if (down->maximum() > 0) {
                down->setValue(down->maximum());
                QApplication::processEvents();
                testsupport::expectWholeScreen(*s, folder(), QStringLiteral("oh1-%1-%2-foot").arg(QLatin1String(names[i])).arg(size.width()));
                EXPECT_TRUE(s->duplicateButton()->isVisible());
                // Back to the top, so that the next page and size are looked at from their
                // beginning.
                down->setValue(0);
            }
        }
    }
    edit(*s);
    s->hxframe1()->setCurrentIndex(0);
    QApplication::processEvents();
    testsupport::expectWholeScreen(*s, folder(), QStringLiteral("oh1-page1-edit"));
    // The edit has to be reverted first: in edit mode the click on Add below would store the
    // record instead of starting a new one.
    edit(*s);
    // A new form as the clerk starts it.
    add(*s);
    QApplication::processEvents();
    testsupport::expectWholeScreen(*s, folder(), QStringLiteral("oh1-page1-new"));
    s->hxframe1()->setCurrentIndex(1);
    QApplication::processEvents();
    testsupport::expectWholeScreen(*s, folder(), QStringLiteral("oh1-page2-new"));
    // Takes the new record away again, so the screen is not closed with an unfinished form.
    edit(*s);
}

TEST_F(CrashEntryScreenTest, AClickedFieldsHintShowsInSightOnASmallScreen)
{
    addCrash({{"reportno", txt("2024-0072")}, {"oh1date", day(2024, 1, 9)}});
    auto s = openScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    // The smallest of the sizes the forms are looked at, where a hint line is most easily pushed
    // out of sight.
    s->resize(800, 600);
    for (const char* name : {"route", "city"}) {
        // A real click and not setFocus, because the test is about what a clerk sees after
        // clicking: the click has to give the field the focus, and that brings up the hint.
        QTest::mouseClick(field(*s, name), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), field(*s, name)) << name;
        // Compared with the field's own status tip, so rewording a hint does not break this test.
        testsupport::expectTextInSight(*s, field(*s, name)->statusTip());
    }
}

} // namespace
} // namespace crashes::test
