// The road browse grid as a clerk meets it: the sections under the screen's captions, read-only
// unless editing was chosen, a typed cell stored in the road table at once (or refused by the
// screen's check or another user's lock, with the file untouched and the reason in the grid's
// notice strip), type-ahead in the sort order, the record count, the layouts kept per name, and
// the screen taking the record the grid was left on.

#include "hxroad_fixture.h"

#include "frame/browse_filter_dialog.h"
#include "frame/browse_grid_window.h"
#include "frame/browse_layouts.h"
#include "forms/notice_bar.h"
#include "support/browse_grid_driver.h"
#include "support/pick_list_answers.h"
#include "support/screen_pictures.h"

#include "dbf/table_file.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace roads::test {
namespace {

class RoadBrowseGrid : public RoadScreenFixture {
protected:
    void SetUp() override
    {
        RoadScreenFixture::SetUp();
        frame::BrowseLayouts::setFile(QDir(folder()).filePath(QStringLiteral("layouts.ini")));
    }
    void TearDown() override
    {
        frame::BrowseLayouts::setFile(QString());
        RoadScreenFixture::TearDown();
    }

    // Browse with `button`, editing chosen or not, and act on the grid (which must close it).
    void browseGrid(const char* button, bool editing, const std::function<void(frame::BrowseGridWindow&)>& act,
                    const QString& sortOrder = QStringLiteral("Road Name"))
    {
        testsupport::browseThroughDialog(
            *screen_, button,
            [editing, sortOrder](frame::BrowseFilterDialog& d) {
                d.sortOrder()->setCurrentText(sortOrder);
                d.editingChoice()->setCurrentText(editing ? QStringLiteral("Yes") : QStringLiteral("No"));
            },
            act);
    }
    QByteArray fileBytes() const
    {
        QFile f(QDir(folder()).filePath(QStringLiteral("rdmast.dbf")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    int64_t current() { return rdmast().eof() ? 0 : recnumOf(rdmast()); }
    // A copy for a person to look at, when asked for.
    static void keepPicture(QWidget& w, const QString& name)
    {
        if (qEnvironmentVariableIsSet("BROWSE_SHOTS"))
            w.grab().save(qEnvironmentVariable("BROWSE_SHOTS") + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

TEST_F(RoadBrowseGrid, AReadOnlyGridShowsTheSectionsUnderTheScreensCaptionsAndSeeksAsTyped)
{
    open();
    browseGrid("cmdcont", false, [](frame::BrowseGridWindow& g) {
        EXPECT_EQ(g.model()->rowCount(), 3);
        QStringList captions;
        for (int c = 0; c < g.model()->columnCount(); ++c)
            captions << g.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        for (const char* caption : {"Section number", "Route", "Road Name", "Road Section", "Pct Truck Traffic",
                                    "Inspection Date", "Next Inspection Due"})
            EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
        EXPECT_FALSE(captions.contains(QStringLiteral("notes")));
        for (int c = 0; c < g.model()->columnCount(); ++c)
            EXPECT_FALSE(g.model()->flags(g.model()->index(0, c)) & Qt::ItemIsEditable) << c;
        EXPECT_EQ(g.recordCount()->text(), QStringLiteral("Record 1 of 3"));   // ALBION RD first

        // Typing seeks the road name; a pause starts a new search.
        QTest::keyClicks(g.grid(), QStringLiteral("mi"));
        EXPECT_EQ(g.findField()->text(), QStringLiteral("mi"));
        EXPECT_EQ(g.recordCount()->text(), QStringLiteral("Record 2 of 3"));
        EXPECT_TRUE(g.seek(QStringLiteral("Q")));
        EXPECT_EQ(g.recordCount()->text(), QStringLiteral("Record 3 of 3"));
        EXPECT_TRUE(g.seek(QStringLiteral("ZZ")));  // nothing that far: the last row
        EXPECT_EQ(g.recordCount()->text(), QStringLiteral("Record 3 of 3"));
        g.seek(QStringLiteral("MILL"));
        QTest::keyClick(g.grid(), Qt::Key_Return);
    });
    EXPECT_EQ(current(), 3);
    EXPECT_FALSE(editing());
}

TEST_F(RoadBrowseGrid, ATypedCellIsStoredInTheRoadTableAtOnceAndTheSectionNumberIsNotTyped)
{
    open();
    browseGrid("Command2", true, [this](frame::BrowseGridWindow& g) {
        // Clear filter keeps record order: row 2 is the third section (number 12).
        ASSERT_EQ(g.model()->recnoAt(2), 3);
        testsupport::typeIntoGridCell(g, 2, "route", QStringLiteral("CR 99"));
        EXPECT_EQ(g.model()->data(g.model()->index(2, testsupport::gridColumnOf(g, "route")), Qt::DisplayRole).toString().trimmed(),
                  QStringLiteral("CR 99"));
        // Another cursor on the file sees it now, before the grid or the screen closes.
        auto file = openCursor(roadSectionSchema(), data::Buffering::None);
        file->go(3);
        EXPECT_EQ(rtrimmed(file->value(QStringLiteral("route")).asText()), QStringLiteral("CR 99"));

        const QModelIndex number = g.model()->index(2, testsupport::gridColumnOf(g, "recnum"));
        EXPECT_FALSE(g.model()->flags(number) & Qt::ItemIsEditable);
        EXPECT_FALSE(g.model()->setData(number, QStringLiteral("99"), Qt::EditRole));
        g.grid()->setCurrentIndex(number);
        QTest::keyClick(g.grid(), '9');
        for (QLineEdit* e : g.grid()->viewport()->findChildren<QLineEdit*>())
            EXPECT_FALSE(e->isVisible()) << "an editor opened on the number";
        const QPoint at = g.grid()->visualRect(number).center();
        QTest::mouseClick(g.grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g.grid()->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(current(), 12);   // the double-clicked section, its number as it was
    EXPECT_FALSE(editing());
    EXPECT_EQ(rtrimmed(rdmast().value(QStringLiteral("route")).asText()), QStringLiteral("CR 99"));
}

TEST_F(RoadBrowseGrid, ARefusedCellIsToldInTheGridAndTheFileKeepsItsBytes)
{
    open();
    const QByteArray before = fileBytes();
    browseGrid("Command2", true, [this, &before](frame::BrowseGridWindow& g) {
        struct Case {
            const char* field;
            const char* typed;
            const char* told;
        };
        const Case cases[] = {
            {"truckpct", "150", "PERCENTAGE SHOULD BE 100 OR LESS"},
            {"adt", "12345678", "Avg. Daily Traffic"},
            {"indate", "13/45/2023", "Inspection Date"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            const QString shown = g.model()->data(g.model()->index(0, testsupport::gridColumnOf(g, c.field)), Qt::DisplayRole).toString();
            testsupport::typeIntoGridCell(g, 0, c.field, QString::fromLatin1(c.typed));
            EXPECT_TRUE(g.noticeBar()->text().contains(QString::fromLatin1(c.told))) << g.noticeBar()->text().toStdString();
            EXPECT_EQ(g.model()->data(g.model()->index(0, testsupport::gridColumnOf(g, c.field)), Qt::DisplayRole).toString(), shown);
            EXPECT_EQ(fileBytes(), before);
        }
        QTest::keyClick(g.grid(), Qt::Key_Escape);
    });
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(RoadBrowseGrid, ASectionAnotherUserHoldsIsNotWrittenAndTheGridSaysSo)
{
    open();
    auto other = openCursor(roadSectionSchema(), data::Buffering::None);
    ASSERT_TRUE(other->file().lockRecord(2));
    const QByteArray before = fileBytes();
    browseGrid("Command2", true, [this, &before](frame::BrowseGridWindow& g) {
        testsupport::typeIntoGridCell(g, 1, "route", QStringLiteral("CR 50"));
        EXPECT_TRUE(g.noticeBar()->text().contains(QStringLiteral("in use by another user"))) << g.noticeBar()->text().toStdString();
        EXPECT_EQ(g.model()->data(g.model()->index(1, testsupport::gridColumnOf(g, "route")), Qt::DisplayRole).toString().trimmed(),
                  QStringLiteral("CR 22"));
        EXPECT_EQ(fileBytes(), before);
        QTest::keyClick(g.grid(), Qt::Key_Escape);
    });
    other->file().unlockRecord(2);
    EXPECT_FALSE(rdmast().hasPendingChanges());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(RoadBrowseGrid, EachLayoutNameKeepsItsOwnColumnsForTheNextOpening)
{
    open();
    int routeColumn = 0;
    browseGrid("Command2", false, [&routeColumn](frame::BrowseGridWindow& g) {
        routeColumn = testsupport::gridColumnOf(g, "route");
        QHeaderView* header = g.grid()->horizontalHeader();
        header->resizeSection(routeColumn, 217);
        header->moveSection(header->visualIndex(routeColumn), 0);
        g.close();   // the close box: the record the grid is on
    });
    browseGrid("Command2", true, [routeColumn](frame::BrowseGridWindow& g) {
        // The editable grid keeps its layout apart.
        EXPECT_NE(g.grid()->horizontalHeader()->sectionSize(routeColumn), 217);
        QTest::keyClick(g.grid(), Qt::Key_Escape);
    });
    browseGrid("Command2", false, [routeColumn](frame::BrowseGridWindow& g) {
        QHeaderView* header = g.grid()->horizontalHeader();
        EXPECT_EQ(header->sectionSize(routeColumn), 217);
        EXPECT_EQ(header->visualIndex(routeColumn), 0);
        QTest::keyClick(g.grid(), Qt::Key_Escape);
    });
}

TEST_F(RoadBrowseGrid, EscInTheGridGoesBackToTheSectionShownBefore)
{
    open();
    clickNext();
    ASSERT_EQ(current(), 7);
    browseGrid("cmdcont", false, [](frame::BrowseGridWindow& g) {
        g.seek(QStringLiteral("QUARRY"));
        QTest::keyClick(g.grid(), Qt::Key_Escape);
        EXPECT_TRUE(g.leftWithEsc());
    });
    EXPECT_EQ(current(), 7);
    EXPECT_EQ(rdmast().order().toLower(), QStringLiteral("roadname"));
}

TEST_F(RoadBrowseGrid, TheDialogAndItsGridLookWholeAtBothScreenSizes)
{
    open();
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        const QString name = QStringLiteral("brsroad-%1").arg(size.width());
        bool ran = false;
        QTimer::singleShot(0, screen_.get(), [this, size, name, &ran] {
            auto* d = screen_->findChild<frame::BrowseFilterDialog*>();
            ASSERT_NE(d, nullptr);
            d->resize(size.boundedTo(d->maximumSize()));
            QApplication::processEvents();
            testsupport::expectWholeScreen(*d, folder(), name);
            keepPicture(*d, name);
            d->editingChoice()->setCurrentText(QStringLiteral("Yes"));
            testsupport::whenBrowseGridShows([this, size, name, &ran](frame::BrowseGridWindow& g) {
                ran = true;
                // Opened inside the screen, never larger than it.
                EXPECT_LE(g.frameGeometry().width(), g.screen()->availableGeometry().width());
                g.resize(size);
                QApplication::processEvents();
                testsupport::expectWholeScreen(g, folder(), name + QStringLiteral("-grid"));
                keepPicture(g, name + QStringLiteral("-grid"));
                testsupport::expectGridCaptionsWhole(g);
                EXPECT_GE(g.grid()->height(), 8 * g.grid()->verticalHeader()->defaultSectionSize())
                    << "the grid shows several rows";
                QTest::keyClick(g.grid(), Qt::Key_Escape);
            });
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        });
        screen_->navbar()->browseButton()->click();
        EXPECT_TRUE(ran);
    }
}

TEST_F(RoadBrowseGrid, LookupsInTheBoundsFollowTheTextBoxRule)
{
    open();
    QStringList shownLists;
    forms::setPickListShownHook([&shownLists](forms::PickListDialog& dialog) {
        shownLists.append(dialog.objectName());
        // The first list's first row; Esc on the snow-route list, which lists none here.
        testsupport::chooseWhenRunning(dialog, shownLists.size() == 1 ? 0 : -1);
    });
    bool ran = false;
    QTimer::singleShot(0, screen_.get(), [this, &ran, &shownLists] {
        auto* d = screen_->findChild<frame::BrowseFilterDialog*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QLineEdit* route = d->boundField(QStringLiteral("broute7"));
        route->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(route, Qt::Key_F5);
        EXPECT_EQ(globals().text(QStringLiteral("popfield1")).trimmed(), QStringLiteral("broute7"));
        EXPECT_EQ(shownLists, QStringList{"getroute"});
        EXPECT_EQ(route->text().trimmed(), QStringLiteral("CR 14"));
        d->activateWindow(); // the list has closed: the dialog is the user's window again
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // A right-click in a field with a lookup status text presses F10: the same lookup.
        QLineEdit* snow = d->boundField(QStringLiteral("esnroute7"));
        EXPECT_FALSE(snow->statusTip().isEmpty());
        rightClick(snow);
        EXPECT_EQ(shownLists, (QStringList{"getroute", "getsnrte"}));
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // The sort order is no text box: the notice, and no list.
        forms::Notices::instance().clear();
        d->sortOrder()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(d->sortOrder(), Qt::Key_F5);
        EXPECT_EQ(forms::Notices::instance().last(), forms::Screen::kPlaceCursor);
        EXPECT_EQ(shownLists.size(), 2);
        d->findChild<QPushButton*>(QStringLiteral("cmdexit"))->click();
    });
    screen_->navbar()->browseButton()->click();
    forms::setPickListShownHook({});
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace roads::test
