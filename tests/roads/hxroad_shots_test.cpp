// Pictures of the road section screen on each page, filled from the fixture, at 800x600 and
// 1280x1024 (written under the test's temporary folder), each checked for clipped labels,
// overlapping controls, fields that scroll sideways and buttons out of sight; and the columns of
// the "Road Section" page, which stand side by side on a wide window and two deep on a small one.

#include "hxroad_fixture.h"
#include "support/screen_pictures.h"

#include <QScrollArea>
#include <QScrollBar>

namespace roads::test {
namespace {

using RoadScreenPictures = RoadScreenFixture;

TEST_F(RoadScreenPictures, EachPage)
{
    ScriptedRoadScreen& s = open();
    const char* names[] = {"hxroad-section", "hxroad-history", "hxroad-gps"};
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024), QSize(1180, 700)}) {
        SCOPED_TRACE(size.width());
        s.resize(size);
        for (int page = 0; page < 3; ++page) {
            s.pages()->setCurrentIndex(page);
            QApplication::processEvents();
            testsupport::expectWholeScreen(s, folder(), QStringLiteral("%1-%2").arg(QLatin1String(names[page])).arg(size.width()));
            testsupport::expectTextBoxesShowTheirValues(s);
        }
    }
    s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);
    clickEdit();
    edit("TWP1")->setFocus();
    QApplication::processEvents();
    testsupport::expectWholeScreen(s, folder(), QStringLiteral("hxroad-editing"));
    // The foot of the page on a small window, its notes in sight.
    s.resize(800, 600);
    auto* scroll = s.findChild<QScrollArea*>(QStringLiteral("bodyScroll"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    testsupport::expectWholeScreen(s, folder(), QStringLiteral("hxroad-section-800-foot"));
}

// The three columns of the page stand side by side where the window holds them, and the third
// goes under the second where it does not; From and To under Length either way. Back on a
// wide window they stand side by side again.
TEST_F(RoadScreenPictures, ColumnsGoTwoDeepOnASmallWindowOnly)
{
    ScriptedRoadScreen& s = open();
    auto at = [&](const char* name) { return edit(name)->mapTo(&s, QPoint(0, 0)); };
    auto expectBelow = [&](const char* lower, const char* upper) {
        EXPECT_GT(at(lower).y(), at(upper).y()) << lower << " under " << upper;
        EXPECT_EQ(at(lower).x(), at(upper).x()) << lower << " in the column of " << upper;
    };
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        s.resize(size);
        QApplication::processEvents();
        const bool wide = size.width() > 800;
        // The first field of each column.
        EXPECT_EQ(at("WIDTH1").y() == at("INDATE1").y(), wide);
        EXPECT_LT(at("ROADNAME1").x(), at("WIDTH1").x());
        if (wide) {
            EXPECT_LT(at("WIDTH1").x(), at("INDATE1").x());
            EXPECT_EQ(at("FROMLOC1").y(), at("TOLOC1").y());
            EXPECT_LT(at("FROMLOC1").x(), at("TOLOC1").x());
        } else {
            expectBelow("INDATE1", "TRUCKPCT1");
            expectBelow("TOLOC1", "FROMLOC1");
        }
        expectBelow("FROMLOC1", "LENGTH1");
        testsupport::expectNoSidewaysScrolling(s);
        testsupport::expectNoOverlappingControls(s);
    }
}

} // namespace
} // namespace roads::test
