// Pictures of the road section screen on each page, filled from the fixture, for a look at
// alignment and widths (written under the test's temporary folder), each checked for clipped
// labels and overlapping controls.

#include "hxroad_fixture.h"
#include "support/screen_pictures.h"

namespace roads::test {
namespace {

using RoadScreenPictures = RoadScreenFixture;

TEST_F(RoadScreenPictures, EachPage)
{
    ScriptedRoadScreen& s = open();
    s.resize(1180, 700);
    const char* names[] = {"hxroad-section", "hxroad-history", "hxroad-gps"};
    for (int page = 0; page < 3; ++page) {
        s.pages()->setCurrentIndex(page);
        QApplication::processEvents();
        testsupport::expectWholeScreen(s, folder(), QString::fromLatin1(names[page]));
    }
    s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);
    clickEdit();
    edit("TWP1")->setFocus();
    QApplication::processEvents();
    testsupport::expectWholeScreen(s, folder(), QStringLiteral("hxroad-editing"));
}

} // namespace
} // namespace roads::test
