// The crash browse grid and the dialog's pickers and lookups: every grid edits, under the crash
// screen's own checks (field limits, the box's code list) and the record's lock; records are
// marked deleted in it and the entry screen then passes them by; the alcohol/drugs and severity
// bounds come from their boxes' code lists.

#include "crash_screen_fixture.h"

#include "crashes/code_picker.h"
#include "crashes/crash_browse_dialog.h"
#include "crashes/crash_entry_screen.h"
#include "forms/field_values.h"
#include "forms/nav_bar.h"
#include "forms/notice_bar.h"
#include "forms/record_navigation.h"
#include "frame/browse_filter_dialog.h"
#include "frame/browse_grid_window.h"
#include "frame/browse_layouts.h"
#include "support/browse_grid_driver.h"
#include "support/screen_pictures.h"

#include "data/workspace.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace crashes::test {
namespace {

class CrashBrowseGrid : public CrashScreenFixture {
protected:
    void SetUp() override
    {
        CrashScreenFixture::SetUp();
        frame::BrowseLayouts::setFile(QDir(folder()).filePath(QStringLiteral("layouts.ini")));
        addCrash({{"reportno", txt("2024-0001")}, {"roadname", txt("ELM RIDGE RD")}, {"severe", txt("3")},
                  {"dui_a", txt("1")}, {"dui_b", txt("1")}, {"oh1date", day(2024, 3, 2)}});
        addCrash({{"reportno", txt("2024-0002")}, {"roadname", txt("MILL CREEK RD")}, {"severe", txt("2")},
                  {"dui_a", txt("1")}, {"dui_b", txt("3")}, {"oh1date", day(2024, 4, 9)}});
        addCrash({{"reportno", txt("2024-0003")}, {"roadname", txt("OAK ST")}, {"severe", txt("1")},
                  {"dui_a", txt("6")}, {"dui_b", txt("6")}, {"oh1date", day(2024, 5, 20)}});
        screen_ = std::make_unique<CrashEntryScreen>();
        screen_->show();
        screen_->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        screen_.reset();
        frame::BrowseLayouts::setFile(QString());
        CrashScreenFixture::TearDown();
    }

    // Opens the dialog, runs `prepare` on it, then presses `button` and runs `act` on the grid.
    void browseGrid(const char* button, const std::function<void(frame::BrowseFilterDialog&)>& prepare,
                    const std::function<void(frame::BrowseGridWindow&)>& act)
    {
        testsupport::browseThroughDialog(*screen_, button, prepare, act);
    }
    QByteArray fileBytes() const
    {
        QFile f(QDir(folder()).filePath(QStringLiteral("oh1.dbf")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString shownReport()
    {
        data::Cursor& c = screen_->workspace().cursor(QStringLiteral("oh1"));
        return c.eof() ? QString() : c.value(QStringLiteral("reportno")).asText().trimmed();
    }

    static void keepPicture(QWidget& w, const QString& name)
    {
        if (qEnvironmentVariableIsSet("BROWSE_SHOTS"))
            w.grab().save(qEnvironmentVariable("BROWSE_SHOTS") + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<CrashEntryScreen> screen_;
};

TEST_F(CrashBrowseGrid, EveryGridEditsUnderTheScreensChecksAndTheBoxesCodeLists)
{
    browseGrid("Command2", {}, [this](frame::BrowseGridWindow& g) {
        ASSERT_EQ(g.model()->rowCount(), 3);
        const QString dateCaption = g.model()->headerData(testsupport::gridColumnOf(g, "oh1date"), Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_FALSE(dateCaption.contains(QLatin1Char(':'))) << "captions lose the colon";
        EXPECT_NE(dateCaption, QStringLiteral("oh1date")) << "the screen's caption, not the field's name";
        for (const QString& f : crashGridReadOnlyFields())
            EXPECT_FALSE(g.model()->flags(g.model()->index(0, testsupport::gridColumnOf(g, f.toLatin1().constData()))) & Qt::ItemIsEditable)
                << f.toStdString();

        struct Case {
            const char* field;
            const char* typed;
            bool stored;
            const char* told; // part of the notice when refused, what the file shows when stored
        };
        const Case cases[] = {
            {"severe", "7", false, "is not a code of box 2"},
            {"age_a", "1000", false, "Age"},
            {"oh1time", "2575", false, "is not a time of day"},
            {"severe", "4", true, "4"},
            {"age_a", "47", true, "47"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed);
            const QByteArray before = fileBytes();
            testsupport::typeIntoGridCell(g, 0, c.field, QString::fromLatin1(c.typed));
            if (c.stored) {
                EXPECT_EQ(g.model()->data(g.model()->index(0, testsupport::gridColumnOf(g, c.field)), Qt::DisplayRole).toString().trimmed(),
                          QString::fromLatin1(c.typed));
                auto file = openCursor(QStringLiteral("oh1"));
                file->go(g.model()->recnoAt(0));
                const int at = file->fieldIndex(QString::fromLatin1(c.field));
                EXPECT_EQ(forms::displayText(file->value(at), &file->fields().at(size_t(at))).trimmed(),
                          QString::fromLatin1(c.told));
            } else {
                EXPECT_TRUE(g.noticeBar()->text().contains(QString::fromLatin1(c.told))) << g.noticeBar()->text().toStdString();
                EXPECT_EQ(fileBytes(), before);
            }
        }
        QTest::keyClick(g.grid(), Qt::Key_Escape);
    });
}

TEST_F(CrashBrowseGrid, AFormMarkedDeletedIsWrittenAndTheEntryScreenPassesItBy)
{
    browseGrid("Command2", {}, [this](frame::BrowseGridWindow& g) {
        ASSERT_EQ(g.model()->rowCount(), 3);
        const int64_t second = g.model()->recnoAt(1);
        g.grid()->setCurrentIndex(g.model()->index(1, 0));
        QTest::keyClick(g.grid(), Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(g.model()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), forms::CursorGridModel::kDeletedMark);
        // Each look at the file is a cursor of its own, reading what is written now.
        auto deletedInFile = [this, second] {
            auto file = openCursor(QStringLiteral("oh1"));
            file->go(second);
            return file->deleted();
        };
        EXPECT_TRUE(deletedInFile());
        // A click on the row's mark takes it off again, and a second puts it back.
        QHeaderView* marks = g.grid()->verticalHeader();
        const QPoint at(marks->width() / 2, marks->sectionViewportPosition(1) + marks->sectionSize(1) / 2);
        QTest::mouseClick(marks->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_FALSE(deletedInFile());
        EXPECT_TRUE(g.model()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
        QTest::mouseClick(marks->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(deletedInFile());
        QTest::keyClick(g.grid(), Qt::Key_Return);   // left on the deleted form
    });
    // The screen hides deleted forms: it shows the next one instead, and never the deleted one.
    EXPECT_EQ(shownReport(), QStringLiteral("2024-0003"));
    data::Cursor& c = screen_->workspace().cursor(QStringLiteral("oh1"));
    int shown = 0;
    for (c.goTop(); !c.eof(); c.skip())
        ++shown;
    EXPECT_EQ(shown, 2);
}

TEST_F(CrashBrowseGrid, TheAlcoholDrugsAndSeverityBoundsArePickedFromTheirBoxes)
{
    browseGrid("cmdcont",
               [](frame::BrowseFilterDialog& d) {
                   auto* lower = qobject_cast<CodePicker*>(d.boundPicker(QStringLiteral("duib7")));
                   auto* upper = qobject_cast<CodePicker*>(d.boundPicker(QStringLiteral("duie7")));
                   ASSERT_TRUE(lower && upper);
                   EXPECT_EQ(upper->code().trimmed(), QStringLiteral("6"));   // the open upper bound
                   // Box 91 lists codes 1 to 6: pick 2 and 5 as the user does.
                   const int two = lower->findText(QStringLiteral("2"), Qt::MatchStartsWith);
                   const int five = upper->findText(QStringLiteral("5"), Qt::MatchStartsWith);
                   ASSERT_GE(two, 0);
                   ASSERT_GE(five, 0);
                   lower->setCurrentIndex(two);
                   emit lower->activated(two);   // as a click on the row does
                   upper->setCurrentIndex(five);
                   emit upper->activated(five);
                   EXPECT_EQ(lower->code(), QStringLiteral("2"));
                   EXPECT_EQ(upper->code(), QStringLiteral("5"));
               },
               [](frame::BrowseGridWindow& g) {
                   EXPECT_EQ(g.model()->rowCount(), 1);   // unit B's code 3 of the second form
                   QTest::keyClick(g.grid(), Qt::Key_Return);
               });
    EXPECT_EQ(shownReport(), QStringLiteral("2024-0002"));
    EXPECT_TRUE(screen_->workspace().cursor(QStringLiteral("oh1")).filterText().contains(QStringLiteral("dui_b")));
}

TEST_F(CrashBrowseGrid, TheDialogAndItsGridLookWholeAtBothScreenSizes)
{
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        const QString name = QStringLiteral("brsoh1-%1").arg(size.width());
        browseGrid("Command2",
                   [this, size, name](frame::BrowseFilterDialog& d) {
                       d.resize(size.boundedTo(d.maximumSize()));
                       QApplication::processEvents();
                       testsupport::expectWholeScreen(d, folder(), name);
                       keepPicture(d, name);
                   },
                   [this, size, name](frame::BrowseGridWindow& g) {
                       g.grid()->setCurrentIndex(g.model()->index(1, 0));
                       QTest::keyClick(g.grid(), Qt::Key_T, Qt::ControlModifier); // a mark to see
                       g.resize(size);
                       QApplication::processEvents();
                       testsupport::expectWholeScreen(g, folder(), name + QStringLiteral("-grid"));
                       keepPicture(g, name + QStringLiteral("-grid"));
                       testsupport::expectGridCaptionsWhole(g);
                       EXPECT_TRUE(g.grid()->verticalHeader()->isVisible()) << "the deletion marks show";
                       EXPECT_EQ(g.recordCount()->text(), QStringLiteral("Record 2 of 3"));
                       QTest::keyClick(g.grid(), Qt::Key_T, Qt::ControlModifier);
                       QTest::keyClick(g.grid(), Qt::Key_Escape);
                   });
    }
}

TEST_F(CrashBrowseGrid, TheLookupKeyInABoundOpensTheCrashScreensList)
{
    pickWhenShown(1);   // MILL CREEK RD, the second road by name
    bool ran = false;
    QTimer::singleShot(0, screen_.get(), [this, &ran] {
        auto* d = screen_->findChild<frame::BrowseFilterDialog*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QLineEdit* name = d->boundField(QStringLiteral("brdname7"));
        name->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), name);
        QTest::keyClick(name, Qt::Key_F5);
        EXPECT_EQ(globals().text(QStringLiteral("popfield1")).trimmed(), QStringLiteral("brdname7"));
        EXPECT_EQ(name->text().trimmed(), QStringLiteral("MILL CREEK RD"));
        // No text-box rule here: the sort order is named as bound, and no list serves it.
        d->activateWindow(); // the list has closed: the dialog is the user's window again
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        forms::Notices::instance().clear();
        d->sortOrder()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(d->sortOrder(), Qt::Key_F5);
        EXPECT_EQ(globals().text(QStringLiteral("popfield1")).trimmed(), QStringLiteral("rpt_srt7"));
        EXPECT_FALSE(forms::Notices::instance().history().contains(forms::Screen::kPlaceCursor));
        d->findChild<QPushButton*>(QStringLiteral("cmdexit"))->click();
    });
    screen_->navbar()->browseButton()->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(shownLists().size(), 1);
}

} // namespace
} // namespace crashes::test
