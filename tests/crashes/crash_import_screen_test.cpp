// The import screen: its controls and defaults, a run that fails and keeps the screen open,
// a run that imports and closes it, and the criteria it releases.

#include "crash_import_fixture.h"

#include "crashes/crash_import_screen.h"
#include "frame/screen_registry.h"
#include "crashes/crash_registration.h"
#include "forms/notice_bar.h"

#include "support/screen_pictures.h"

#include <QTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace crashes::test {
namespace {

// Drives a real CrashImportScreen by its widgets' object names and checks what comes of it in the
// screen, globals(), the notices and the crash table. The usual path is open(), then type() into
// the fields, then a click on cmdprint, which runs the import before click() returns. Dialogs are
// answered through seams(): fileNames is filled beforehand with what the file dialog should
// return, and messages collects the message boxes shown. The range fields are backed by globals(),
// so tests read the criteria there as well as in the edits.
class CrashImportScreenTest : public CrashImportFixture {
protected:
    // The layout file is set before show(), so the screen never appears without it. The caller
    // owns the screen, which keeps the object alive after it has closed itself and lets tests ask
    // isVisible() afterwards.
    std::unique_ptr<CrashImportScreen> open()
    {
        auto s = std::make_unique<CrashImportScreen>();
        s->setLayoutFile(shippedLayoutPath());
        s->show();
        return s;
    }
    template <typename T = QLineEdit>
    static T* child(QWidget& s, const char* name)
    {
        // EXPECT is used because gtest's fatal assertions compile only in functions that return
        // void. The object name goes into the failure text, since the caller's next step is to use
        // the pointer.
        T* w = s.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void type(QWidget& s, const char* field, const QString& text)
    {
        auto* edit = child(s, field);
        // Focus moves first, as it would for a user. A later click() on a button does not take
        // focus, so the field typed last still has it when the import starts.
        edit->setFocus();
        edit->setText(text);
    }
};

TEST_F(CrashImportScreenTest, opensWithItsCaptionsRangesAndButtonsAndNoOutputControls)
{
    auto s = open();
    // The trailing space is part of the expected title.
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Import Records To OH-1 Master File "));
    EXPECT_EQ(s->Label1->text(), QStringLiteral("Select Records for Import"));
    EXPECT_EQ(child<QPushButton>(*s, "cmdprint")->text(), QStringLiteral("&Append Records"));
    EXPECT_EQ(child<QPushButton>(*s, "cmdexit")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(child<QPushButton>(*s, "cmdGetDir")->text(), QStringLiteral("&Select File"));
    // These look up the widgets directly, because child() would record a failure for the very
    // absence that is wanted here.
    EXPECT_EQ(s->findChild<QWidget*>(QStringLiteral("pdffilename")), nullptr);
    EXPECT_EQ(s->findChild<QWidget*>(QStringLiteral("XLSCOM")), nullptr);
    EXPECT_EQ(s->findChild<QWidget*>(QStringLiteral("Command3")), nullptr);
    // An empty date as the low end and the last day of 9999 as the high end leave the date range
    // open until the user types.
    EXPECT_EQ(globals().date(QStringLiteral("dateb6")), QDate());
    EXPECT_EQ(globals().date(QStringLiteral("datee6")), QDate(9999, 12, 31));
    // Blanks sort before letters and a run of Z after ordinary road names, so the untouched range
    // spans them. Both defaults fill 28 characters.
    EXPECT_EQ(globals().text(QStringLiteral("roadnameb6")), QString(28, QLatin1Char(' ')));
    EXPECT_EQ(globals().text(QStringLiteral("roadnamee6")), QString(28, QLatin1Char('Z')));
    EXPECT_EQ(globals().text(QStringLiteral("unite6")), QStringLiteral("ZZZ"));
    // The two limits differ, 32 against 28, although both globals start 28 characters long.
    EXPECT_EQ(child(*s, "roadnameb6")->maxLength(), 32);
    EXPECT_EQ(child(*s, "roadnamee6")->maxLength(), 28);

    // No caption cut, no two controls over each other, at either window size.
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
        s->resize(size);
        // The resize has to be worked through the event loop before the picture is taken, or the
        // old arrangement would be judged.
        QApplication::processEvents();
        testsupport::expectWholeScreen(*s, folder(), QStringLiteral("impoh1-%1").arg(size.width()));
    }
}

TEST_F(CrashImportScreenTest, aMissingFileIsToldAndTheScreenStaysOpenWithWhatWasTyped)
{
    auto s = open();
    s->activateWindow();
    // Qt gives keyboard focus only within the active window, so typing waits for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    const QString missing = QDir(folder()).filePath(QStringLiteral("missing.txt"));
    type(*s, "getfile1", missing);
    type(*s, "roadnameb6", QStringLiteral("MAIN"));
    child<QPushButton>(*s, "cmdprint")->click();
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("File %1 does not exist").arg(missing));
    EXPECT_TRUE(s->isVisible());
    // Told at the foot of the import screen itself, where the user works.
    auto* bar = s->findChild<forms::NoticeBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("File %1 does not exist").arg(missing));
    // A failed run must not reset the criteria: the user corrects the file name and tries again.
    EXPECT_EQ(child(*s, "roadnameb6")->text(), QStringLiteral("MAIN"));
    EXPECT_EQ(crashCount(), 0);

    // Cancelling the file dialog empties the field.
    child<QPushButton>(*s, "cmdGetDir")->click();
    // No name was queued in seams().fileNames, so the dialog comes back as cancelled and the
    // missing path typed earlier is cleared.
    EXPECT_EQ(child(*s, "getfile1")->text(), QString());
}

// Of the three lines only A passes both ranges: MAIN ST begins with MAIN, OAK ST lies beyond it,
// and C is dated 2023. The age_d of 7 gives A a second form too, hence 3 lines read, 1 and 1
// appended, and 2 records.
TEST_F(CrashImportScreenTest, appendRecordsImportsTheRangesTellsTheCountsAndCloses)
{
    const QString file = writeFile({
        line(CrashLine().set("reportno", "A").set("impdate", "02012024").set("roadname", "MAIN ST").set("age_d", "7")),
        line(CrashLine().set("reportno", "B").set("impdate", "02012024").set("roadname", "OAK ST")),
        line(CrashLine().set("reportno", "C").set("impdate", "02012023").set("roadname", "MAIN")),
    });
    auto s = open();
    // The answer is queued before the click, because the dialog is asked for and answered inside
    // it.
    seams().fileNames << file;
    child<QPushButton>(*s, "cmdGetDir")->click();
    EXPECT_EQ(child(*s, "getfile1")->text(), file);
    type(*s, "roadnameb6", QStringLiteral("MAIN"));
    type(*s, "roadnamee6", QStringLiteral("MAIN"));
    type(*s, "dateb6", QStringLiteral("01/01/2024"));
    child<QPushButton>(*s, "cmdprint")->click();
    EXPECT_EQ(forms::Notices::instance().last(),
              QStringLiteral("OH-1 records have been appended: 3 lines read, 1 first form and 1 second form appended."));
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(seams().messages.isEmpty()) << "an import the index took whole is told in the notices only";
    EXPECT_EQ(crashCount(), 2);
    // The criteria go with the screen; the file name stays for the next import.
    EXPECT_FALSE(globals().has(QStringLiteral("dateb6")));
    EXPECT_FALSE(globals().has(QStringLiteral("roadnamee6")));
    EXPECT_FALSE(globals().has(QStringLiteral("unitb6")));
    EXPECT_EQ(globals().text(QStringLiteral("getfile1")), file);
}

// The screen closes on an import, so an index that wants rebuilding is told in a message too,
// not only in the status bar behind it.
TEST_F(CrashImportScreenTest, anImportTheCrashIndexCouldNotWhollyTakeIsToldInAMessageAndTheScreenCloses)
{
    indexCrashTableWithADamagedTag("ROADNAME");
    const QString file = writeFile({line(CrashLine().set("reportno", "A").set("impdate", "02012024").set("roadname", "MAIN ST"))});
    auto s = open();
    type(*s, "getfile1", file);
    child<QPushButton>(*s, "cmdprint")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(crashCount(), 1);
    // A fatal check, since front() on an empty list is undefined.
    ASSERT_EQ(seams().messages.size(), 1);
    const QString told = seams().messages.front();
    // Title and text are joined by a bar. The reason in the parentheses is left open, with only
    // the words before and after it pinned.
    EXPECT_TRUE(told.startsWith(QStringLiteral("Import Records To OH-1 Master File|OH-1 records have been appended: 1 line read, "
                                               "1 first form and 0 second forms appended. Record 1 was saved, but tag ROADNAME "
                                               "of oh1.cdx could not take the change (")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("rebuild the index to mend it."))) << told.toStdString();
    // section() from 1 takes everything after the first bar, so box and notice must carry the same
    // text.
    EXPECT_EQ(forms::Notices::instance().last(), told.section(QLatin1Char('|'), 1));
}

// February 30 is the only thing wrong: the file exists and its one line is good, so the date alone
// must stop the run. The last check pins only that no success is announced, not the wording of the
// refusal.
TEST_F(CrashImportScreenTest, anImpossibleDateIsRefusedBeforeAnythingIsRead)
{
    const QString file = writeFile({line(CrashLine().set("reportno", "A").set("impdate", "02012024"))});
    auto s = open();
    type(*s, "getfile1", file);
    type(*s, "datee6", QStringLiteral("02/30/2024"));
    child<QPushButton>(*s, "cmdprint")->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(crashCount(), 0);
    EXPECT_FALSE(forms::Notices::instance().last().contains(QStringLiteral("appended")));
}

TEST_F(CrashImportScreenTest, f5InARoadNameOpensTheRoadListWhoseChoiceTheFieldShows)
{
    auto s = open();
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    // The choice is arranged before the key press, because keyClick() delivers F5 at once and the
    // list has been shown and answered when it returns.
    pickWhenShown(0);
    auto* to = child(*s, "roadnamee6");
    to->setFocus();
    QTest::keyClick(to, Qt::Key_F5);
    // The notice history is printed on failure, as it may tell why no list opened.
    ASSERT_EQ(shownLists().size(), 1) << forms::Notices::instance().history().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(globals().text(QStringLiteral("roadnamee6")).trimmed(), QStringLiteral("ELM RIDGE RD"));
    EXPECT_EQ(to->text().trimmed(), QStringLiteral("ELM RIDGE RD"));
}

TEST_F(CrashImportScreenTest, theMenuEntryOpensTheScreen)
{
    // The registry can find impoh1 only once the crash screens have been registered.
    registerCrashRecords();
    const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QStringLiteral("impoh1"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, QStringLiteral("Import Crash File"));
    ASSERT_TRUE(entry->open);
    entry->open(nullptr);
    CrashImportScreen* shown = nullptr;
    // The entry's open() hands nothing back here, so the screen is searched for among the
    // top-level widgets. Hidden ones are passed over, as they are not the one just opened.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<CrashImportScreen*>(w); s && s->isVisible())
            shown = s;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    // An application-modal screen left open would block input to the windows of later tests.
    shown->close();
    QApplication::processEvents();
}

} // namespace
} // namespace crashes::test
