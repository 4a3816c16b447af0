// Pictures of the road section screen on each page, filled from the fixture, for a look at
// alignment, clipped labels and widths (written under /tmp/shots).

#include "hxroad_fixture.h"

namespace roads::test {
namespace {

using RoadScreenPictures = RoadScreenFixture;

TEST_F(RoadScreenPictures, EachPage)
{
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    ScriptedRoadScreen& s = open();
    s.resize(1180, 700);
    const char* names[] = {"hxroad-section", "hxroad-history", "hxroad-gps"};
    for (int page = 0; page < 3; ++page) {
        s.pages()->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_TRUE(s.grab().save(QStringLiteral("/tmp/shots/%1.png").arg(QString::fromLatin1(names[page]))));
    }
    s.pages()->setCurrentIndex(RoadSectionScreen::SectionPage);
    clickEdit();
    edit("TWP1")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(s.grab().save(QStringLiteral("/tmp/shots/hxroad-editing.png")));
}

} // namespace
} // namespace roads::test
