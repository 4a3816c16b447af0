// The date pickers: getdate writes the chosen day into the field `popfield1` names, getdate2
// assigns it to the variable and stays open beside its caller; Esc and the close box write
// nothing, and a target that names nothing is not written.

#include "forms_fixture.h"
#include "test_screens.h"

#include "forms/date_picker.h"

#include "data/globals.h"
#include "data/workspace.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTimer>

namespace forms::test {
namespace {

class DatePickerTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        create(QStringLiteral("zlog"), {dbf::FieldDef::character("logno", 6), dbf::FieldDef::date("date")});
        zlog_ = &workspace().openPath(QStringLiteral("zlog"), tablePath(QStringLiteral("zlog")));
        addRecord(*zlog_, {{"logno", txt("A1")}, {"date", day(2014, 12, 31)}});
        zlog_->goTop();
    }
    void TearDown() override
    {
        setDatePickerShownHook({});
        FormsFixture::TearDown();
    }

    // The day grid inside the calendar, where the keys of a choice land.
    static QWidget* dayGrid(DatePicker& picker) { return picker.calendar()->findChild<QTableView*>(); }
    static void chooseWithEnter(DatePicker& picker, const QDate& date)
    {
        picker.calendar()->setSelectedDate(date);
        QTest::keyClick(dayGrid(picker), Qt::Key_Return);
    }
    // Runs getdate with `steps` applied to the picker once it is up.
    bool runGetdate(const char* target, std::function<void(DatePicker&)> steps)
    {
        globals().set(kLookupTarget, txt(target));
        setDatePickerShownHook([steps](DatePicker& picker) {
            QTimer::singleShot(0, &picker, [&picker, steps] { steps(picker); });
            QTimer::singleShot(5000, &picker, [&picker] { picker.reject(); });
        });
        return getdate(workspace());
    }
    QDate stored() const { return zlog_->value(QStringLiteral("date")).asDate(); }

    data::Cursor* zlog_ = nullptr;
};

TEST_F(DatePickerTest, GetdateWritesTheChosenDayIntoTheRecordAndCloses)
{
    bool wasModal = false;
    QString title;
    EXPECT_TRUE(runGetdate("zlog.date", [&](DatePicker& p) {
        wasModal = p.isModal();
        title = p.windowTitle();
        saveShot(p, folder(), QStringLiteral("getdate"));
        chooseWithEnter(p, QDate(2015, 3, 2));
    }));
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(title, QStringLiteral("Select Date"));
    EXPECT_EQ(stored(), QDate(2015, 3, 2));
    // A click on a day is a choice too.
    EXPECT_TRUE(runGetdate("zlog.date", [](DatePicker& p) {
        p.calendar()->setSelectedDate(QDate(2016, 7, 4));
        emit p.calendar()->clicked(QDate(2016, 7, 4));
    }));
    EXPECT_EQ(stored(), QDate(2016, 7, 4));
}

TEST_F(DatePickerTest, EscAndTheCloseBoxWriteNothing)
{
    const std::vector<std::pair<const char*, std::function<void(DatePicker&)>>> ways = {
        {"Esc on the day grid", [](DatePicker& p) {
             p.calendar()->setSelectedDate(QDate(2020, 1, 1)); // shown, not chosen
             QTest::keyClick(dayGrid(p), Qt::Key_Escape);
         }},
        {"Esc on the calendar", [](DatePicker& p) { QTest::keyClick(p.calendar(), Qt::Key_Escape); }},
        {"the close box", [](DatePicker& p) { p.close(); }},
    };
    for (const auto& [how, close] : ways) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(runGetdate("zlog.date", close));
        EXPECT_EQ(stored(), QDate(2014, 12, 31));
        EXPECT_FALSE(zlog_->hasPendingChanges());
    }
}

TEST_F(DatePickerTest, ATargetThatNamesNoFieldIsNotWritten)
{
    globals().declare(QStringLiteral("bdate5"), data::Value::date(QDate()));
    for (const char* target : {"nosuch.date", "zlog.nofield", "bdate5", ""}) {
        SCOPED_TRACE(target);
        Notices::instance().clear();
        EXPECT_FALSE(runGetdate(target, [](DatePicker& p) { chooseWithEnter(p, QDate(2015, 3, 2)); }));
        EXPECT_EQ(Notices::instance().history().size(), 1);
    }
    EXPECT_EQ(stored(), QDate(2014, 12, 31));
    EXPECT_FALSE(globals().get(QStringLiteral("bdate5")).asDate().isValid());
    // Past the end there is no current record to write.
    zlog_->skip();
    ASSERT_TRUE(zlog_->eof());
    EXPECT_FALSE(runGetdate("zlog.date", [](DatePicker& p) { chooseWithEnter(p, QDate(2015, 3, 2)); }));
    zlog_->goTop();
    EXPECT_EQ(zlog_->recordCount(), 1);
    EXPECT_EQ(stored(), QDate(2014, 12, 31));
}

TEST_F(DatePickerTest, Getdate2AssignsTheVariableAndLetsTheCallerGoOn)
{
    globals().declare(QStringLiteral("bdate5"), data::Value::date(QDate()));
    globals().declare(QStringLiteral("edate5"), data::Value::date(QDate()));
    globals().set(kLookupTarget, txt("bdate5"));
    QPointer<DatePicker> picker = getdate2(workspace());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isModal());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate::currentDate());
    // The caller goes on and starts another lookup: the open picker keeps its own target.
    globals().set(kLookupTarget, txt("edate5"));
    chooseWithEnter(*picker, QDate(2015, 3, 2));
    EXPECT_EQ(globals().get(QStringLiteral("bdate5")).asDate(), QDate(2015, 3, 2));
    EXPECT_FALSE(globals().get(QStringLiteral("edate5")).asDate().isValid());
    QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 2000); // closed and gone
}

TEST_F(DatePickerTest, Getdate2WritesNothingOnEscOrForAFieldName)
{
    globals().declare(QStringLiteral("bdate5"), data::Value::date(QDate(2001, 1, 1)));
    globals().set(kLookupTarget, txt("bdate5"));
    QPointer<DatePicker> picker = getdate2(workspace());
    QTest::keyClick(dayGrid(*picker), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 2000);
    EXPECT_EQ(globals().get(QStringLiteral("bdate5")).asDate(), QDate(2001, 1, 1));

    // The variable picker assigns variables only; a field's name is not written.
    globals().set(kLookupTarget, txt("zlog.date"));
    picker = getdate2(workspace());
    Notices::instance().clear();
    chooseWithEnter(*picker, QDate(2015, 3, 2));
    EXPECT_FALSE(picker.isNull() ? false : picker->written());
    EXPECT_EQ(stored(), QDate(2014, 12, 31));
    EXPECT_EQ(Notices::instance().history().size(), 1);
}

} // namespace
} // namespace forms::test
