// Pictures of the frame's own screens under the offscreen platform, each left in the "shots"
// folder of the test's temporary folder for a person to look at: the main window with its start form,
// the access password screen, the about box and the help viewer over the shipped help topics.
// The checks are the ones a picture alone would not catch: nothing clipped, nothing empty.

#include "app/subsystems.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "frame/about_box.h"
#include "frame/app_shell_menus.h"
#include "frame/data_folder_setup.h"
#include "frame/error_log.h"
#include "frame/error_log_viewer.h"
#include "frame/password_change_dialog.h"
#include "frame/settings_file.h"
#include "frame/frame_tables.h"
#include "frame/help_topics.h"
#include "frame/help_viewer.h"
#include "frame/main_window.h"
#include "frame/password_screen.h"
#include "frame/screen_registry.h"
#include "frame/settings_catalog.h"
#include "frame/startup_ui.h"
#include "frame_test_support.h"
#include "support/screen_pictures.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using data::Value;

// The resources folder of the source tree, its path fixed when the test is built, so the help test
// reads the topics that are shipped and not copies.
const QString kResources = QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources");

using testsupport::expectLabelsUnclipped;
using testsupport::expectNoOverlappingControls;

// Each test gets its own folder, globals and seams. Members are destroyed in reverse order, so the
// folder goes last, after the runtime that may have used files in it.
struct Pictures : ::testing::Test {
    QTemporaryDir dir;
    data::Runtime runtime;
    frametest::ScopedSeams seams;

    void SetUp() override
    {
        // Qt needs its application object before any widget is made, so this comes before
        // everything else.
        frametest::application();
        // The menus list what the program's registrations declare.
        app::registerSubsystems();
        data::paths::setCurrentFolder(dir.path());
        // The defaults go in first and the company name after them, so that no default can replace
        // the name.
        frame::applySettingDefaults(runtime.globals());
        runtime.globals().set("cfcompany", Value::text("Orvel County Engineer"));
    }
};

TEST_F(Pictures, MainWindowShowsTitleMenusAndEveryGroupOfTheStartForm)
{
    // As the program runs once every screen has landed.
    std::vector<QString> added;
    // Fills the gaps in the registry, so that the start form has a button for every screen in the
    // groups. A screen already registered keeps its own entry; the others get one that does
    // nothing when opened.
    for (const frame::shell::ScreenGroup& g : frame::shell::screenGroups())
        for (const frame::shell::ScreenItem& s : g.screens)
            if (!frame::ScreenRegistry::instance().find(s.id)) {
                frame::ScreenRegistry::instance().add({s.id, s.caption, [](QWidget*) {}});
                added.push_back(s.id);
            }

    frame::MainWindow window(runtime.globals());
    frame::WindowStartupUi ui(window, runtime.globals());
    // The window is dressed before the application starts, and events are processed after both, so
    // the picture and the measurements see the finished layout.
    ui.dressMainWindow(frame::Backdrop::Nothing, QString());
    ui.startApplication();
    QApplication::processEvents();
    testsupport::savePicture(window, dir.path(), "main_window");
    expectNoOverlappingControls(window);
    EXPECT_TRUE(window.isMaximized());

    // Both toolbars show every button without an overflow arrow on this small display.
    for (const char* name : {"app_standardtoolbar", "app_navtoolbar"}) {
        auto* bar = window.findChild<QToolBar*>(name);
        ASSERT_NE(bar, nullptr) << name;
        // This is the name Qt gives its own overflow arrow. The button can exist while hidden, so
        // the check is whether it is visible and not whether it is found.
        for (QToolButton* b : bar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
            EXPECT_FALSE(b->isVisible()) << name << " overflows at width " << window.width();
    }

    EXPECT_EQ(window.windowTitle(), "Road Office Crash Records");
    QWidget* start = window.centralWidget();
    ASSERT_NE(start, nullptr);
    for (const frame::shell::ScreenGroup& g : frame::shell::screenGroups())
        for (const frame::shell::ScreenItem& s : g.screens) {
            auto* button = start->findChild<QToolButton*>("fav_" + s.id);
            ASSERT_NE(button, nullptr) << s.id.toStdString();
            EXPECT_TRUE(button->isVisible()) << s.id.toStdString();
            // A lower limit: the button must be at least as wide as its caption, or letters would
            // be lost.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << s.id.toStdString();
        }
    expectLabelsUnclipped(*start);
}

// Tests the checks themselves. Each one must fail on a screen with a known fault and pass once the
// fault is put right; a check that let everything through would make the other tests here
// worthless.
TEST_F(Pictures, ChecksCatchControlsOverEachOtherAndCutLabels)
{
    QWidget screen;
    screen.resize(300, 120);
    auto* ok = new QPushButton(QStringLiteral("OK"), &screen);
    ok->setGeometry(10, 10, 80, 30);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &screen);
    // OK covers x 10 to 89 and y 10 to 39, and Cancel starts at 60, 20, so they share 30 by 20
    // pixels. The label starts at y 60, clear of both, which leaves a single overlap.
    cancel->setGeometry(60, 20, 80, 30);
    auto* label = new QLabel(QStringLiteral("A caption far wider than its room"), &screen);
    label->setGeometry(10, 60, 40, 20);
    screen.show();
    QApplication::processEvents();
    // Passes only if the statement inside gives exactly one failure and its text contains these
    // words, so the faulty screen must not have a second fault of the same kind.
    EXPECT_NONFATAL_FAILURE(expectNoOverlappingControls(screen), "overlap");
    EXPECT_NONFATAL_FAILURE(expectLabelsUnclipped(screen), "is cut");
    // Cancel now starts at 150, well past the right edge of OK, and the label gets room for its
    // caption. The checks are then called plainly, so a failure would count against this test.
    cancel->move(150, 10);
    label->resize(280, 20);
    expectNoOverlappingControls(screen);
    expectLabelsUnclipped(screen);
}

// A record window as the small screen shows it: fields in a scrolling body, SAVE either at the
// foot of that body or below it, outside the scrolling.
struct RecordWindow {
    QWidget window;
    QScrollArea* scroll = nullptr;
    QPushButton* save = nullptr;

    // Three columns of fields need at least 360 pixels for the entries alone, which with the
    // labels is too wide for the 400-pixel window, while one column fits. Twelve rows are taller
    // than the 250-pixel window either way, so the body always scrolls up and down.
    RecordWindow(int fieldColumns, bool saveInBody)
    {
        window.setObjectName(QStringLiteral("record"));
        auto* outer = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        scroll->setObjectName(QStringLiteral("bodyScroll"));
        // Lets the body follow the width of the area, but not below what its fields need; past
        // that point a scroll bar appears.
        scroll->setWidgetResizable(true);
        auto* body = new QWidget(scroll);
        auto* column = new QVBoxLayout(body);
        auto* grid = new QGridLayout;
        for (int c = 0; c < fieldColumns; ++c)
            for (int r = 0; r < 12; ++r) {
                auto* edit = new QLineEdit(body);
                edit->setMinimumWidth(120);
                // Each column of fields takes two grid columns, the label in 2c and its entry in
                // 2c + 1; the third one uses 4 and 5.
                grid->addWidget(new QLabel(QStringLiteral("Field %1:").arg(r), body), r, 2 * c);
                grid->addWidget(edit, r, 2 * c + 1);
            }
        column->addLayout(grid);
        save = new QPushButton(QStringLiteral("End Edit/SAVE"), saveInBody ? body : &window);
        save->setObjectName(QStringLiteral("cmdsave"));
        (saveInBody ? column : outer)->addWidget(save);
        // The body is handed over once its layout is complete, as Qt asks; a layout added later
        // might not show.
        scroll->setWidget(body);
        // SAVE may already be in the outer layout, so the scrolling body is put in at position 0
        // to lie above it. The stretch of 1 gives the body the height that SAVE leaves over.
        outer->insertWidget(0, scroll, 1);
        window.resize(400, 250);
        window.show();
        QApplication::processEvents();
    }
};

TEST_F(Pictures, ChecksCatchFieldsScrolledSidewaysAndButtonsScrolledOutOfSight)
{
    {
        // This window has both faults, fields too wide and SAVE inside the scrolling body, and
        // each check must name its own.
        RecordWindow wide(3, true);
        EXPECT_NONFATAL_FAILURE(testsupport::expectNoSidewaysScrolling(wide.window), "bodyScroll scrolls sideways");
        EXPECT_NONFATAL_FAILURE(testsupport::expectCommandsInSight(wide.window), "\"End Edit/SAVE\" (cmdsave) is not wholly in sight");
    }
    {
        // Scrolled to where SAVE shows, it still lies at the far end of the fields.
        RecordWindow scrolled(1, true);
        testsupport::expectNoSidewaysScrolling(scrolled.window);
        scrolled.scroll->ensureWidgetVisible(scrolled.save);
        QApplication::processEvents();
        testsupport::expectCommandsInSight(scrolled.window);
        // Back at the top, SAVE lies below the visible part again, and the same check that passed
        // a moment ago must now fail.
        scrolled.scroll->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        EXPECT_NONFATAL_FAILURE(testsupport::expectCommandsInSight(scrolled.window), "is not wholly in sight");
    }
    {
        // One column of fields that scrolls up and down, SAVE below it: both pass.
        RecordWindow fitting(1, false);
        // If everything fitted without scrolling, the two checks below would pass without showing
        // anything about a button placed outside the body.
        EXPECT_GT(fitting.scroll->verticalScrollBar()->maximum(), 0) << "the fields should need scrolling here";
        testsupport::expectNoSidewaysScrolling(fitting.window);
        testsupport::expectCommandsInSight(fitting.window);
    }
}

// The widths are changed in turn so that just one thing is cut each time: first the value YELLOW
// at 50 pixels, then the long heading at 60, where the value 10 still fits. At 120 and 300 both
// columns can be read, and together they stay within the 600-pixel table.
TEST_F(Pictures, ChecksCatchAColumnThatCutsItsValueOrHeading)
{
    QTableWidget list(1, 2);
    list.setHorizontalHeaderLabels({QStringLiteral("Back"), QStringLiteral("Lifetime Expectancy (YEARS)")});
    list.setItem(0, 0, new QTableWidgetItem(QStringLiteral("YELLOW")));
    list.setItem(0, 1, new QTableWidgetItem(QStringLiteral("10")));
    list.resize(600, 200);
    list.show();
    list.setColumnWidth(0, 50);
    list.setColumnWidth(1, 300);
    QApplication::processEvents();
    EXPECT_NONFATAL_FAILURE(testsupport::expectColumnsReadable(list), "\"YELLOW\" in column \"Back\" is cut");
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 60);
    EXPECT_NONFATAL_FAILURE(testsupport::expectColumnsReadable(list), "heading \"Lifetime Expectancy (YEARS)\" is cut");
    list.setColumnWidth(1, 300);
    testsupport::expectColumnsReadable(list);
}

TEST_F(Pictures, PasswordScreenShowsItsHeadingWhole)
{
    frame::AccessPasswordScreen screen(runtime.globals());
    screen.show();
    screen.entryField()->setText("secret");
    QApplication::processEvents();
    testsupport::savePicture(screen, dir.path(), "password_screen");
    expectNoOverlappingControls(screen);
    expectLabelsUnclipped(screen);
    // Measured with W, one of the widest letters, so ten characters of ordinary text fit as well.
    EXPECT_GE(screen.entryField()->width(), screen.entryField()->fontMetrics().horizontalAdvance(QString(10, u'W')))
        << "ten characters fit the entry field";
    screen.reject();
}

TEST_F(Pictures, AboutBoxShowsEveryLineWhole)
{
    frame::AboutBox box("Orvel County Engineer", {"https://maker.test", "(614) 555-0100", "(614) 555-0101"});
    box.show();
    QApplication::processEvents();
    testsupport::savePicture(box, dir.path(), "about_box");
    expectNoOverlappingControls(box);
    expectLabelsUnclipped(box);
    // The company stands in an entry field, which the label check does not measure, so its width
    // is compared with its text here.
    auto* company = box.findChild<QLineEdit*>("txtCompany");
    EXPECT_GE(company->width(), company->fontMetrics().horizontalAdvance(company->text()));
}

// Goes the way the program does: the help table is made from the shipped resources, read back from
// disk and shown in the viewer.
TEST_F(Pictures, HelpViewerShowsTheShippedTopics)
{
    const frame::DataFolderReport made =
        frame::DataFolderSetup(kResources).createMissingTables(dir.filePath("data"), {frame::helpTableSchema()});
    ASSERT_TRUE(made.ok()) << made.message().toStdString();
    const std::vector<frame::HelpTopic> topics = frame::readHelpTopics(dir.filePath("data/cvnhelp.dbf"));
    // Stops here if the table has no topics, since the first one is used below.
    ASSERT_FALSE(topics.empty());

    frame::HelpViewer viewer;
    // Opens on the first topic, which is why row 0 must be the current one and the shown text must
    // begin with that topic's title.
    viewer.showTopics(topics.front().id, topics);
    viewer.show();
    QApplication::processEvents();
    testsupport::savePicture(viewer, dir.path(), "help_viewer");
    expectNoOverlappingControls(viewer);
    auto* list = viewer.findChild<QListWidget*>("lstTopics");
    ASSERT_EQ(list->count(), int(topics.size()));
    EXPECT_EQ(list->currentRow(), 0);
    // Compared with the viewport and not the whole list, because a scroll bar takes its width from
    // the room left for the titles.
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(i)->text()), list->viewport()->width())
            << "topic title cut: " << list->item(i)->text().toStdString();
    EXPECT_TRUE(viewer.shownText().startsWith(topics.front().title));
}

TEST_F(Pictures, SetPasswordDialogAndErrorLogViewer)
{
    frame::SettingsFile settings(dir.filePath("control"));
    frame::PasswordChangeDialog dialog(runtime.globals(), settings);
    dialog.show();
    QApplication::processEvents();
    testsupport::savePicture(dialog, dir.path(), "set_password");
    expectNoOverlappingControls(dialog);
    expectLabelsUnclipped(dialog);

    frame::ErrorLog log(dir.filePath("errorlog.txt"));
    // Two entries, one with a long message, give the grid something to show; the row count below
    // expects one row for each.
    log.append("Start-up", "cannot open the lock file NRXHPC01 # jsmith.dbf: Read-only file system");
    log.append("Unexpected error", "opening rdtype: rdtype.dbf: damaged header");
    frame::ErrorLogViewer viewer(&log);
    viewer.show();
    QApplication::processEvents();
    testsupport::savePicture(viewer, dir.path(), "error_log");
    expectNoOverlappingControls(viewer);
    auto* grid = viewer.findChild<QTableWidget*>("grdErrors");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(Pictures, BackdropPictureLiesBehindTheShell)
{
    // A plain picture made on the spot and saved as a BMP, so the backdrop is loaded from a real
    // file.
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(70, 110, 150));
    const QString picture = dir.filePath("NRX.bmp");
    ASSERT_TRUE(image.save(picture, "BMP"));

    frame::MainWindow window(runtime.globals());
    frame::WindowStartupUi ui(window, runtime.globals());
    ui.dressMainWindow(frame::Backdrop::Picture, picture);
    ui.startApplication();
    QApplication::processEvents();
    testsupport::savePicture(window, dir.path(), "main_window_backdrop");
    expectNoOverlappingControls(window);

    // Only a direct child will do. A label further down would not be in the window's own list, and
    // its index of -1 would pass both comparisons below.
    auto* backdrop = window.findChild<QLabel*>("imgFrontpic", Qt::FindDirectChildrenOnly);
    ASSERT_NE(backdrop, nullptr);
    // The menus, toolbars and start form stay in front of it.
    const QList<QObject*>& children = window.children();
    // Qt keeps sibling widgets in stacking order, the lowest first, so a smaller index means the
    // backdrop lies behind.
    EXPECT_LT(children.indexOf(backdrop), children.indexOf(window.centralWidget()));
    EXPECT_LT(children.indexOf(backdrop), children.indexOf(window.menuBar()));
}

} // namespace
