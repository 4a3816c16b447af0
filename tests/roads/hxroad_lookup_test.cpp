// A township picked into a road section on the road section screen itself: F10 in the
// township field while editing, the township list, a double-click, and only the township code
// changed in the section that is stored.
#include "hxroad_fixture.h"

#include <QTableView>

namespace roads::test {
namespace {

class RoadScreenLookup : public RoadScreenFixture {};

TEST_F(RoadScreenLookup, ATownshipDoubleClickedIntoTheSectionChangesItsCodeAlone)
{
    {
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("ADA")}, {"tname", txt("ADAMS TOWNSHIP")}});
    }
    open();
    clickEdit();
    QStringList shownLists;
    forms::setPickListShownHook([&shownLists](forms::PickListDialog& dialog) {
        shownLists.append(dialog.objectName());
        // By name: ADAMS TOWNSHIP, HARMONY TOWNSHIP.
        QTimer::singleShot(0, &dialog, [&dialog] { testsupport::doubleClickRow(dialog, 1); });
    });
    QLineEdit* twp = edit("TWP1");
    screen().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen()));
    twp->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), twp);
    QTest::keyClick(twp, Qt::Key_F10);
    EXPECT_EQ(shownLists, QStringList{"gettwp"});
    EXPECT_EQ(shown("TWP1"), QStringLiteral("HAR"));
    EXPECT_EQ(rtrimmed(shown("ROADNAME1")), QStringLiteral("MILL CREEK RD"));
    clickAdd(); // store

    auto file = openCursor(roadSectionSchema(), data::Buffering::None);
    file->go(1);
    EXPECT_EQ(rtrimmed(file->value(QStringLiteral("twp")).asText()), QStringLiteral("HAR"));
    EXPECT_EQ(rtrimmed(file->value(QStringLiteral("roadname")).asText()), QStringLiteral("MILL CREEK RD"));
    EXPECT_EQ(rtrimmed(file->value(QStringLiteral("route")).asText()), QStringLiteral("CR 14"));
    EXPECT_EQ(rtrimmed(file->value(QStringLiteral("fromloc")).asText()), QStringLiteral("SR 4"));
    EXPECT_FALSE(ws().isOpen(QStringLiteral("rdmasts")));
}

} // namespace
} // namespace roads::test
