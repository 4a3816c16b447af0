// The application shell on its main window: the menus nrxhv9_main and nrxhv9_go with an entry
// for every top-level screen, enabled once its screen is registered; the toolbars and the start
// form; the about box; help by topic from Cvnhelp; the error log and its viewer. The last test
// leaves a picture of the main window in the temporary folder.

#include "app/subsystems.h"
#include "assets/asset_tables.h"
#include "assets/sign_record_screen.h"
#include "data/cursor.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/table_file.h"
#include "forms/entry_screen.h"
#include "forms/screen.h"
#include "forms/nav_bar.h"
#include "forms/record_navigation.h"
#include "frame/about_box.h"
#include "frame/data_folder_setup.h"
#include "frame/app_shell_menus.h"
#include "frame/error_log.h"
#include "frame/error_log_guard.h"
#include "frame/error_log_viewer.h"
#include "frame/frame_tables.h"
#include "frame/help_topics.h"
#include "frame/help_viewer.h"
#include "frame/main_window.h"
#include "frame/screen_registry.h"
#include "frame/settings_catalog.h"
#include "frame/startup_ui.h"
#include "frame_test_support.h"
#include "support/screen_pictures.h"

#include <QAction>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <QCommandLinkButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QAbstractSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QStackedWidget>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using data::Value;

// Every top-level screen the menus must reach.
const QStringList kTopLevelScreens = {"sysvars", "filestat", "tabexport", "hxroad",  "hxtown",  "rdclass",
                                      "rdtype",  "selrdmast", "seltown",  "selclass", "seltype", "oh1",
                                      "impoh1",  "oh1sel",   "oh1sel2",   "oh1sum"};

struct Shell : ::testing::Test {
    QTemporaryDir dir;
    data::Runtime runtime;
    frametest::ScopedSeams seams;
    bool runtimeInstalled = false;

    // A data folder made as a first start makes it (every table, the shipped code tables and
    // help), named by the settings, with this test's runtime the program's; its path.
    QString useDataFolder()
    {
        const QString data = dir.filePath("data");
        const auto& all = data::TableCatalog::instance().all();
        frame::DataFolderSetup(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources")).createMissingTables(data, {all.begin(), all.end()});
        runtime.globals().set("cfsysdrv", Value::text(data + "/"));
        runtime.globals().set("cfi", Value::text(QString()));
        data::Runtime::install(&runtime);
        runtimeInstalled = true;
        return data;
    }
    void TearDown() override
    {
        if (runtimeInstalled)
            data::Runtime::install(nullptr);
    }

    void SetUp() override
    {
        frametest::application();
        // The menus list what the program's registrations declare.
        app::registerSubsystems();
        data::paths::setCurrentFolder(dir.path());
        frame::applySettingDefaults(runtime.globals());
        runtime.globals().set("cfcompany", Value::text("Orvel County Engineer"));
    }
};

QMenu* menuNamed(QMainWindow& w, const QString& name) { return w.menuBar()->findChild<QMenu*>(name); }

TEST_F(Shell, MenusOfferEveryTopLevelScreenEnabledOnceItIsRegistered)
{
    int opened = 0;
    frame::ScreenRegistry::instance().add({"hxtown", "Townships", [&](QWidget* parent) {
                                               EXPECT_NE(parent, nullptr);
                                               ++opened;
                                           }});
    frame::MainWindow window(runtime.globals());
    window.buildShell();

    EXPECT_EQ(window.menuBar()->objectName(), "nrxhv9_main");
    ASSERT_NE(menuNamed(window, "nrxhv9_go"), nullptr);
    for (const QString& id : kTopLevelScreens) {
        QAction* a = window.screenAction(id);
        ASSERT_NE(a, nullptr) << id.toStdString() << " has no menu entry";
        const bool registered = frame::ScreenRegistry::instance().find(id) != nullptr;
        EXPECT_EQ(a->isEnabled(), registered) << id.toStdString();
    }
    EXPECT_EQ(window.screenActions().size(), size_t(kTopLevelScreens.size()));

    window.screenAction("hxtown")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(runtime.globals().has("pdffilename")) << "report screens find pdffilename";

    // The start form mirrors the menus: a button per entry, enabled as its entry is.
    QWidget* start = window.startForm();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->objectName(), "app_favoritepicker");
    auto* town = start->findChild<QToolButton*>("fav_hxtown");
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(town->isEnabled());
    town->click();
    EXPECT_EQ(opened, 2);
    auto* crash = start->findChild<QToolButton*>("fav_oh1sum");
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(crash->isEnabled(), frame::ScreenRegistry::instance().find("oh1sum") != nullptr);
    EXPECT_EQ(start->findChild<QLabel*>("lblOwner")->text(), "Orvel County Engineer");
}

TEST_F(Shell, ScreenThatFailsToOpenIsLoggedNotShownRaw)
{
    frame::ErrorLog log(dir.filePath("errorlog.txt"));
    frame::ErrorLog::install(&log);
    frame::ScreenRegistry::instance().add(
        {"rdtype", "Surface Types", [](QWidget*) { throw std::runtime_error("rdtype.dbf: damaged header"); }});
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.openScreen("rdtype");
    frame::ErrorLog::install(nullptr);

    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].kind, "Unexpected error");
    EXPECT_EQ(entries[0].message, "opening rdtype: rdtype.dbf: damaged header");
    EXPECT_TRUE(entries[0].time.isValid());
    EXPECT_EQ(forms::Notices::instance().last(), frame::kUnexpectedErrorNotice);
    EXPECT_TRUE(seams->messages.isEmpty());
}

// File, Exit with screens in the middle of an edit: every screen is asked before anything
// closes; a Cancel keeps the program and every screen open, with what was typed.
TEST_F(Shell, ExitAsksEveryScreenFirstAndCancelKeepsEverythingOpen)
{
    useDataFolder();
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    window.openScreen("rdclass");
    window.openScreen("hxtown");
    auto screens = [] {
        QList<forms::EntryScreen*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<forms::EntryScreen*>(w); e && e->isVisible())
                out << e;
        return out;
    };
    ASSERT_EQ(screens().size(), 2);
    for (forms::EntryScreen* e : screens()) {
        e->navbar()->addButton()->click(); // a new record on each
        ASSERT_TRUE(e->navigation().adding()) << forms::Notices::instance().last().toStdString();
    }
    // The first screen asked says No, the second Cancel: nothing closes.
    seams->answers = {forms::MessageAnswer::No, forms::MessageAnswer::Cancel};
    window.findChild<QAction*>("actExit")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(seams->messages.size(), 2) << seams->messages.join("\n").toStdString();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(screens().size(), 2) << "every screen stays open on Cancel";
    int stillAdding = 0;
    for (forms::EntryScreen* e : screens())
        stillAdding += e->navigation().adding() ? 1 : 0;
    EXPECT_EQ(stillAdding, 1) << "the screen that said Cancel keeps its new record";

    // Asked again, the one still adding says No: everything closes.
    seams->messages.clear();
    seams->answers = {forms::MessageAnswer::No};
    window.findChild<QAction*>("actExit")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(seams->messages.size(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(screens().isEmpty());
}

// A menu entry of a screen already open brings that window to the front; a second window of
// the same screen would edit the same record under the first.
TEST_F(Shell, AMenuEntryOfAnOpenScreenBringsItsWindowToTheFront)
{
    useDataFolder();
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    auto shown = [](const QString& title) {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title)
                out << w;
        return out;
    };
    window.screenAction("hxtown")->trigger();
    ASSERT_EQ(shown("TOWN").size(), 1);
    QWidget* town = shown("TOWN").first();
    town->showMinimized();
    window.activateWindow();
    window.screenAction("hxtown")->trigger();
    EXPECT_EQ(shown("TOWN").size(), 1);
    EXPECT_EQ(shown("TOWN").value(0), town);
    EXPECT_FALSE(town->isMinimized());
    town->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.screenAction("hxtown")->trigger(); // closed, it opens anew
    EXPECT_EQ(shown("TOWN").size(), 1);
    for (QWidget* w : shown("TOWN"))
        w->close();
}

// The captions a picker lists that can be chosen, and those it lists disabled.
std::pair<QStringList, QStringList> pickerCaptions(QWidget* picker)
{
    QStringList enabled, disabled;
    auto* list = picker->findChild<QTreeWidget*>("lstScreens");
    for (int g = 0; g < list->topLevelItemCount(); ++g)
        for (int i = 0; i < list->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(g)->child(i);
            (item->flags() & Qt::ItemIsSelectable ? enabled : disabled) << item->text(0);
        }
    return {enabled, disabled};
}

// File, Open shows the new/open dialog and File, Reports the report picker, as pages inside
// the main window; both list what the screen registry declares (every screen to work in, every
// report, graph and listing), and choosing one opens it as its menu entry does.
TEST_F(Shell, TheNewOpenDialogAndTheReportPickerListTheRegistryInsideTheMainWindow)
{
    QStringList opened;
    for (const char* id : {"hxtown", "oh1sel"}) {
        const QString screen = QString::fromLatin1(id);
        frame::ScreenRegistry::instance().add({screen, {}, [&opened, screen](QWidget*) { opened << screen; }, {}});
    }
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    auto* pages = window.findChild<QStackedWidget*>("shellPages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(window.centralWidget(), pages);

    QStringList screens, reports, unbuilt;
    for (const frame::ScreenEntry& e : frame::ScreenRegistry::instance().all())
        (e.open ? (e.report ? reports : screens) : unbuilt) << e.caption;
    EXPECT_TRUE(screens.contains("Road Sections") && screens.contains("Crash Entry") && screens.contains("System Variables"));
    EXPECT_TRUE(reports.contains("Crash Reports") && reports.contains("Table Listing") && reports.contains("Township Report"));

    menuNamed(window, "menuFile")->findChild<QAction*>("actNewOpen")->trigger();
    QWidget* newOpen = window.newOpenDialog();
    EXPECT_EQ(newOpen->objectName(), "app_newopen");
    EXPECT_EQ(pages->currentWidget(), newOpen);
    EXPECT_FALSE(newOpen->isWindow()) << "inside the main window";
    QApplication::processEvents();
    testsupport::expectWholeScreen(window, dir.path(), "newopen");
    auto [offered, disabled] = pickerCaptions(newOpen);
    std::sort(offered.begin(), offered.end());
    std::sort(screens.begin(), screens.end());
    EXPECT_EQ(offered, screens);
    // A screen not built yet is listed and cannot be chosen.
    for (const QString& caption : disabled)
        EXPECT_TRUE(unbuilt.contains(caption)) << caption.toStdString();
    auto* list = newOpen->findChild<QTreeWidget*>("lstScreens");
    for (QTreeWidgetItem* item : list->findItems("Townships", Qt::MatchExactly | Qt::MatchRecursive))
        list->setCurrentItem(item);
    newOpen->findChild<QPushButton*>("cmdOpen")->click();
    EXPECT_EQ(opened, QStringList{"hxtown"});
    EXPECT_EQ(pages->currentWidget(), window.startForm()) << "choosing a screen closes the dialog";

    menuNamed(window, "menuFile")->findChild<QAction*>("actReportPicker")->trigger();
    QWidget* picker = window.reportPicker();
    EXPECT_EQ(picker->objectName(), "app_reportpicker");
    EXPECT_EQ(pages->currentWidget(), picker);
    QApplication::processEvents();
    testsupport::expectWholeScreen(window, dir.path(), "reportpicker");
    auto [listed, none] = pickerCaptions(picker);
    std::sort(listed.begin(), listed.end());
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(listed, reports);
    auto* reportList = picker->findChild<QTreeWidget*>("lstScreens");
    for (QTreeWidgetItem* item : reportList->findItems("Crash Reports", Qt::MatchExactly | Qt::MatchRecursive))
        reportList->setCurrentItem(item);
    window.activateWindow();
    reportList->setFocus();
    QTest::keyClick(reportList, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{"hxtown", "oh1sel"}));
    // Esc goes back to the start form without opening anything.
    menuNamed(window, "menuFile")->findChild<QAction*>("actReportPicker")->trigger();
    QTest::keyClick(reportList, Qt::Key_Escape);
    EXPECT_EQ(pages->currentWidget(), window.startForm());
    EXPECT_EQ(opened.size(), 2);
}

// Every entry screen opened from its menu entry opens within the available area of the
// screen; at 800x600 (the size it is held to, and the screen ctest runs this on) its fields
// scroll downwards rather than lie over each other or run off to the right, none of its labels
// is cut and its command buttons are in sight; at 1280x1024 the same holds. The sign record dialog, opened from the sign lists, the same. Pictures of both go to
// the shots folder.
TEST_F(Shell, EntryScreensFitAnEightHundredBySixHundredScreen)
{
    const QString data = useDataFolder();
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LE(area.width(), 800) << "the test platform's screen";
    const QSize small(800, 600);
    auto checkAt = [&](QWidget& screen, const QString& name) {
        EXPECT_TRUE(area.contains(screen.frameGeometry()))
            << "opens at " << screen.width() << "x" << screen.height() << " within " << area.width() << "x" << area.height();
        for (const QSize size : {small, QSize(1280, 1024)}) {
            screen.resize(size);
            QApplication::processEvents();
            EXPECT_EQ(screen.size(), size) << "nothing holds the window larger";
            testsupport::expectNoOverlappingControls(screen);
            testsupport::expectLabelsUnclipped(screen);
            testsupport::expectNoSidewaysScrolling(screen);
            testsupport::expectCommandsInSight(screen);
            testsupport::savePicture(screen, dir.path(), QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
    };
    for (const char* id : {"hxroad", "hxtown", "rdclass", "rdtype", "oh1"}) {
        SCOPED_TRACE(id);
        window.screenAction(QString::fromLatin1(id))->trigger();
        QWidget* screen = QApplication::activeWindow();
        if (!screen || screen == &window)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &window && w->isVisible() && qobject_cast<forms::Screen*>(w))
                    screen = w;
        ASSERT_TRUE(screen && screen != &window);
        QApplication::processEvents();
        // On an empty data folder there is no record: no field shows a number it does not hold.
        for (QLineEdit* edit : screen->findChildren<QLineEdit*>())
            EXPECT_FALSE(!edit->text().isEmpty() && edit->text().count(u'*') == edit->text().size())
                << edit->objectName().toStdString() << " shows " << edit->text().toStdString();
        checkAt(*screen, QString::fromLatin1(id));
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SCOPED_TRACE("SIGNA");
    // The sign table belongs to another program of the family and is not made at first start.
    const data::TableSchema signSchema = assets::signSchema();
    dbf::TableFile::create(QDir(data).filePath("sign.dbf").toStdString(), signSchema.fields);
    data::Workspace signs(runtime.globals());
    data::Cursor& sign = signs.openPath("sign2", QDir(data).filePath("sign.dbf"));
    sign.appendBlank();
    assets::SignRecordScreen record(signs);
    bool checked = false;
    QTimer::singleShot(0, &record, [&] {
        checkAt(record, QStringLiteral("signa"));
        checked = true;
        record.revertAndClose();
    });
    record.exec();
    EXPECT_TRUE(checked);
}

// Tab walks every entry screen column by column, as the fields stand at 1280x1024 and at 800x600
// (where some stand anew, fewer side by side): down a column, then on
// to the top of the next one or to a row beneath, never back up a column it has left, and it
// stops only on controls a user works with. On the road section screen the location's From and
// To, which stand under the first column, follow its last field, Length.
TEST_F(Shell, TabFollowsTheVisualColumnsOfEveryEntryScreen)
{
    useDataFolder();
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    for (const char* id : {"hxroad", "hxtown", "rdclass", "rdtype", "oh1"}) {
        SCOPED_TRACE(id);
        window.screenAction(QString::fromLatin1(id))->trigger();
        forms::EntryScreen* screen = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<forms::EntryScreen*>(w); e && e->isVisible() && frame::screenIdOf(e) == QLatin1String(id))
                screen = e;
        ASSERT_NE(screen, nullptr);
        QApplication::setActiveWindow(screen);
        screen->navbar()->addButton()->click(); // in edit mode every field takes the focus
        // On a wide window and on a small one, where the columns of some screens stand anew.
        for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
            SCOPED_TRACE(size.width());
            screen->resize(size);
            QApplication::processEvents();
            auto* pages = screen->findChild<QTabWidget*>();
            const int pageCount = pages ? pages->count() : 1;
            QStringList names;
            for (int page = 0; page < pageCount; ++page) {
                SCOPED_TRACE(page);
                if (pages) {
                    pages->setCurrentIndex(page);
                    QApplication::processEvents();
                    // The page's first field in the focus chain.
                    QWidget* start = pages->currentWidget()->nextInFocusChain();
                    while (start && !(pages->currentWidget()->isAncestorOf(start) && start->isEnabled()
                                      && start->isVisible() && (start->focusPolicy() & Qt::TabFocus)))
                        start = start->nextInFocusChain();
                    ASSERT_NE(start, nullptr);
                    start->setFocus(Qt::TabFocusReason);
                }
                QWidget* first = QApplication::focusWidget();
                ASSERT_NE(first, nullptr);
                QList<QWidget*> walked;
                for (QWidget* w = first; w && walked.size() < 120;) {
                    walked << w;
                    QTest::keyClick(w, Qt::Key_Tab);
                    w = QApplication::focusWidget();
                    if (w == first)
                        break;
                }
                ASSERT_EQ(QApplication::focusWidget(), first) << "Tab comes round to the first field";
                EXPECT_GT(walked.size(), 1) << first->objectName().toStdString() << " keeps the focus on Tab";
                auto isField = [](QWidget* w) {
                    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
                           || qobject_cast<QAbstractSpinBox*>(w);
                };
                QWidget* previous = nullptr;
                for (QWidget* w : walked) {
                    if (page == 0)
                        names << w->objectName();
                    EXPECT_TRUE(isField(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w)
                                || qobject_cast<QAbstractItemView*>(w))
                        << "Tab stops on " << w->metaObject()->className() << " " << w->objectName().toStdString();
                    if (!isField(w))
                        continue;
                    if (previous) {
                        const QRect a(previous->mapTo(screen, QPoint(0, 0)), previous->size());
                        const QRect b(w->mapTo(screen, QPoint(0, 0)), w->size());
                        EXPECT_FALSE(b.top() < a.top() && b.left() <= a.left())
                            << previous->objectName().toStdString() << " -> " << w->objectName().toStdString()
                            << " goes back up a column";
                    }
                    previous = w;
                }
            }
            if (pages)
                pages->setCurrentIndex(0);
            if (QLatin1String(id) == QLatin1String("hxroad")) {
                const qsizetype length = names.indexOf("LENGTH1");
                ASSERT_GE(length, 0);
                EXPECT_EQ(names.mid(length, 4), (QStringList{"LENGTH1", "FROMLOC1", "TOLOC1", "WIDTH1"})) << names.join(' ').toStdString();
            }
        }
        seams->answers = {forms::MessageAnswer::No};
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Esc closes a screen as its close box does, the close question included; in a cell being
// edited it is the cell's.
TEST_F(Shell, EscClosesAScreenAsItsCloseBoxDoes)
{
    useDataFolder();
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    window.screenAction("hxtown")->trigger();
    forms::EntryScreen* town = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<forms::EntryScreen*>(w); e && e->isVisible())
            town = e;
    ASSERT_NE(town, nullptr);
    town->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(town));
    town->navbar()->addButton()->click();
    QWidget* field = town->findChild<QLineEdit*>("UNIT1");
    field->setFocus();
    seams->answers = {forms::MessageAnswer::Cancel};
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(seams->messages.size(), 1) << "the close question, as the close box asks it";
    EXPECT_TRUE(town->isVisible());
    seams->answers = {forms::MessageAnswer::No};
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(town->isVisible());
}

TEST_F(Shell, ToolbarsCarryStartPageScreensAndRecordNavigation)
{
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    auto* standard = window.findChild<QToolBar*>("app_standardtoolbar");
    auto* nav = window.findChild<QToolBar*>("app_navtoolbar");
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(standard->actions().contains(window.screenAction("oh1")));
    QStringList navNames;
    for (QAction* a : nav->actions())
        navNames << a->objectName();
    EXPECT_EQ(navNames, (QStringList{"actFirst", "actPrevious", "actNext", "actLast"}));
    for (QAction* a : nav->actions())
        EXPECT_FALSE(a->isEnabled()) << "no record screen is active";
    // Every Go menu entry is one of the navigation commands or the start page.
    QStringList goNames;
    for (QAction* a : menuNamed(window, "nrxhv9_go")->actions())
        if (!a->isSeparator())
            goNames << a->objectName();
    EXPECT_EQ(goNames, (QStringList{"actStartPage", "actFirst", "actPrevious", "actNext", "actLast"}));
}

TEST_F(Shell, AboutBoxShowsTheMakerAndTheOwnerReadOnly)
{
    frame::AboutBox box("Orvel County Engineer", {"https://maker.test/support", "(614) 555-0100", "(614) 555-0101"});
    EXPECT_EQ(box.objectName(), "app_aboutbox");
    auto* web = box.findChild<QCommandLinkButton*>("cmdWebSite");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text(), "Go To Halvorn, Inc. Web Site");
    web->click();
    EXPECT_EQ(seams->openedAddresses, QList<QUrl>{QUrl("https://maker.test/support")});
    EXPECT_EQ(box.findChild<QLabel*>("lblPhone")->text(), "Phone (614) 555-0100");
    const QString fax = box.findChild<QLabel*>("lblFax")->text();
    EXPECT_EQ(fax, "Fax" + QString(6, ' ') + "(614) 555-0101") << "exactly six blanks";
    bool releaseCaption = false;
    for (QLabel* l : box.findChildren<QLabel*>())
        releaseCaption |= l->text() == "Release Date";
    EXPECT_TRUE(releaseCaption);
    EXPECT_FALSE(box.findChild<QLabel*>("lblReleaseDate")->text().isEmpty());
    EXPECT_TRUE(frame::releaseDate().isValid());
    auto* company = box.findChild<QLineEdit*>("txtCompany");
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->text(), "Orvel County Engineer");
    EXPECT_TRUE(company->isReadOnly());
}

// The maker's details come from the settings; one left blank is not shown, and a browser
// that does not start is told.
TEST_F(Shell, AboutBoxTakesTheMakersDetailsFromTheSettingsAndHidesBlankOnes)
{
    runtime.globals().set("cfmakerweb", Value::text("maker.test"));
    runtime.globals().set("cfmakerphone", Value::text("(614) 555-0100"));
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    QTimer::singleShot(0, &window, [&] {
        auto* box = window.findChild<frame::AboutBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->findChild<QCommandLinkButton*>("cmdWebSite")->isVisible());
        EXPECT_TRUE(box->findChild<QLabel*>("lblPhone")->isVisible());
        EXPECT_FALSE(box->findChild<QLabel*>("lblFax")->isVisible()) << "no fax number is set";
        seams->viewerStarts = false;
        box->findChild<QCommandLinkButton*>("cmdWebSite")->click();
        EXPECT_EQ(seams->openedAddresses, QList<QUrl>{QUrl("http://maker.test")});
        ASSERT_EQ(seams->messages.size(), 1);
        EXPECT_TRUE(seams->messages[0].contains("No web browser could be started")) << seams->messages[0].toStdString();
        box->accept();
    });
    window.showAbout();

    frame::AboutBox blank("Orvel County Engineer");
    blank.show();
    for (const char* name : {"cmdWebSite", "lblPhone", "lblFax"})
        EXPECT_FALSE(blank.findChild<QWidget*>(name)->isVisible()) << name << " shown without a setting";
}

// A help table with two topics in the data folder the settings name.
void makeHelpTable(const QString& folder)
{
    const data::TableSchema schema = frame::helpTableSchema();
    const QString path = QDir(folder).filePath("cvnhelp.dbf");
    dbf::TableFile::create(path.toStdString(), schema.fields);
    data::Cursor c("cvnhelp", path, &schema, true);
    for (auto [id, title, text] : {std::tuple{7, "Road sections", "Sections are kept by number.\nSecond line."},
                                   std::tuple{2, "Settings", "The settings file control."}}) {
        c.appendBlank();
        c.setValue("helpid", Value::number(id));
        c.setValue("topic", Value::text(title));
        c.setValue("details", Value::text(text));
    }
}

TEST_F(Shell, HelpByTopicShowsThatTopicAndPutsTheHelpSourceBack)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    makeHelpTable(dir.filePath("data"));
    runtime.globals().set("cfi", Value::text("data\\"));

    auto& help = frame::HelpService::instance();
    help.setSource("screen help");
    int shownTopic = 0;
    QString sourceWhileShown;
    std::vector<frame::HelpTopic> shown;
    help.setDisplay([&](int topic, const std::vector<frame::HelpTopic>& topics) {
        shownTopic = topic;
        shown = topics;
        sourceWhileShown = help.source();
    });
    QString error;
    ASSERT_TRUE(help.callHelpId(7, runtime.globals(), &error)) << error.toStdString();
    help.setDisplay({});
    EXPECT_EQ(shownTopic, 7);
    EXPECT_EQ(sourceWhileShown, "Cvnhelp");
    EXPECT_EQ(help.source(), "screen help");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, 2) << "topics in number order";

    frame::HelpViewer viewer;
    viewer.showTopics(7, shown);
    EXPECT_EQ(viewer.shownText(), "Road sections\n\nSections are kept by number.\nSecond line.");
    viewer.showTopics(99, shown);
    EXPECT_EQ(viewer.shownText(), "There is no help for topic 99.");
}

TEST_F(Shell, HelpWithoutItsTableSaysSoAndStillPutsTheSourceBack)
{
    runtime.globals().set("cfi", Value::text("nowhere\\"));
    auto& help = frame::HelpService::instance();
    help.setSource("before");
    QString error;
    EXPECT_FALSE(help.callHelpId(1, runtime.globals(), &error));
    EXPECT_TRUE(error.startsWith("Help is not available")) << error.toStdString();
    EXPECT_EQ(help.source(), "before");
}

TEST_F(Shell, ErrorLogKeepsEveryEntryOnItsLineAndTheViewerShowsThemNewestFirst)
{
    frame::ErrorLog log(dir.filePath("errorlog.txt"));
    ASSERT_TRUE(log.append("Settings", "line 3: \"x\"\tis not a number\nsecond line, 100%"));
    ASSERT_TRUE(log.append("Start-up", "cannot open the lock file"));
    frametest::writeFile(dir.filePath("other.txt"), "");
    EXPECT_EQ(frametest::readFile(log.path()).count('\n'), 2);

    const auto entries = frame::ErrorLog(log.path()).entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].message, "line 3: \"x\"\tis not a number\nsecond line, 100%");
    EXPECT_EQ(entries[1].kind, "Start-up");

    frame::ErrorLogViewer viewer(&log);
    EXPECT_EQ(viewer.objectName(), "app_errorlogviewer");
    ASSERT_EQ(viewer.entryCount(), 2);
    auto* grid = viewer.findChild<QTableWidget*>("grdErrors");
    EXPECT_EQ(grid->item(0, 1)->text(), "Start-up");

    // An entry the file cannot take is still shown for the rest of the run.
    frame::ErrorLog blocked(dir.filePath("other.txt/errorlog.txt"));
    EXPECT_FALSE(blocked.append("Data folder", "The folder cannot be made."));
    ASSERT_EQ(blocked.entries().size(), 1);
    EXPECT_EQ(blocked.entries()[0].message, "The folder cannot be made.");
}

// The access key of a menu entry (the letter after its "&"); a null character when it has none.
QChar accessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toLower();
        ++i; // "&&" is a shown ampersand
    }
    return {};
}

TEST(AccessKeys, TheFirstFreeLetterOfAWordStartThenOfAnyLetter)
{
    struct Case {
        const char* caption;
        const char* used;
        const char* marked;
        const char* usedAfter;
    };
    const Case cases[] = {
        {"Road Sections", "", "&Road Sections", "r"},
        {"Road Classes", "r", "Road &Classes", "rc"},
        {"Road Class Report", "rc", "R&oad Class Report", "rco"}, // no word start left, then any letter
        {"Fish & Chips", "f", "Fish && &Chips", "fc"},
        {"A & B", "", "&A && B", "a"},
        {"Go", "go", "Go", "go"}, // every letter taken: unmarked
    };
    for (const Case& c : cases) {
        QString used = QString::fromLatin1(c.used);
        EXPECT_EQ(frame::shell::withAccessKey(QString::fromLatin1(c.caption), used), QString::fromLatin1(c.marked)) << c.caption;
        EXPECT_EQ(used, QString::fromLatin1(c.usedAfter)) << c.caption;
    }
}

// Every entry of every menu the registry fills, and of File, Go and Help, has an access key,
// and no two entries of one menu share one; the menus themselves neither.
TEST_F(Shell, EveryMenuEntryHasAnAccessKeyOfItsOwn)
{
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    QString menuKeys;
    int menus = 0;
    for (QAction* m : window.menuBar()->actions()) {
        const QChar key = accessKey(m->text());
        ASSERT_FALSE(key.isNull()) << m->text().toStdString();
        EXPECT_FALSE(menuKeys.contains(key)) << m->text().toStdString();
        menuKeys += key;
        QString used;
        for (QAction* a : m->menu()->actions()) {
            if (a->isSeparator())
                continue;
            const QChar k = accessKey(a->text());
            EXPECT_FALSE(k.isNull()) << m->text().toStdString() << ": " << a->text().toStdString() << " has no key";
            EXPECT_FALSE(used.contains(k)) << m->text().toStdString() << ": " << a->text().toStdString() << " shares " << QString(k).toStdString();
            used += k;
        }
        ++menus;
    }
    EXPECT_EQ(menus, 7);
    // The entries of the registry's menus keep their captions, the key aside.
    EXPECT_EQ(window.screenAction("selclass")->text().remove(u'&'), "Road Class Report");
}

// F1 shows the help topic of the screen that has the focus: the screen's own, its group's,
// and on the start form (or a window the registry did not open) the first.
TEST_F(Shell, FOneShowsTheHelpTopicOfTheScreenThatHasTheFocus)
{
    useDataFolder();
    frame::MainWindow window(runtime.globals());
    window.buildShell();
    window.show();
    // The shell's own display, the help window, is replaced by one that records the topic.
    QList<int> shown;
    frame::HelpService::instance().setDisplay([&](int topic, const std::vector<frame::HelpTopic>& topics) {
        shown << topic;
        EXPECT_TRUE(std::any_of(topics.begin(), topics.end(), [&](const frame::HelpTopic& t) { return t.id == topic; }))
            << "the shipped help has topic " << topic;
    });
    auto screenWindow = [&](const char* id) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible() && frame::screenIdOf(w) == QLatin1String(id))
                return w;
        return nullptr;
    };
    struct Case {
        const char* id;
        int topic;
    };
    for (const Case c : {Case{"hxtown", 6}, Case{"oh1", 8}, Case{"sysvars", 2}, Case{"tabexport", 9}}) {
        SCOPED_TRACE(c.id);
        window.screenAction(QString::fromLatin1(c.id))->trigger();
        QWidget* screen = screenWindow(c.id);
        ASSERT_NE(screen, nullptr);
        QWidget* field = screen->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        QApplication::setActiveWindow(screen);
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        shown.clear();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_F1);
        EXPECT_EQ(shown, QList<int>{c.topic});
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    shown.clear();
    QApplication::setActiveWindow(&window);
    window.startForm()->findChild<QToolButton*>("fav_hxroad")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window.startForm()->findChild<QToolButton*>("fav_hxroad"), Qt::Key_F1);
    EXPECT_EQ(shown, QList<int>{1});
    frame::HelpService::instance().setDisplay({});
}

TEST_F(Shell, MainWindowPicture)
{
    frame::MainWindow window(runtime.globals());
    frame::WindowStartupUi ui(window, runtime.globals());
    ui.dressMainWindow(frame::Backdrop::Nothing, QString());
    ui.startApplication();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.shellBuilt());
    EXPECT_FALSE(window.windowTitle().isEmpty());
    QStringList menus;
    for (QAction* a : window.menuBar()->actions())
        menus << a->text().remove(u'&');
    EXPECT_EQ(menus, (QStringList{"File", "Crashes", "Roads", "Reports", "System", "Go", "Help"}));

    QApplication::processEvents();
    testsupport::expectWholeScreen(window, dir.path(), QStringLiteral("main_window"));
}

} // namespace
