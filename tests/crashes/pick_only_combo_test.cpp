// The pick-only drop-downs of the crash entry screen in view mode and under the mouse wheel.
#include "crashes/day_picker.h"
#include "crashes/pick_only_combo.h"
#include "crash_screen_fixture.h"

#include <QAbstractItemView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace crashes::test {
namespace {

void wheelDown(QWidget& w)
{
    const QPointF at(w.width() / 2.0, w.height() / 2.0);
    QWheelEvent wheel(at, w.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &wheel);
}

TEST(PickOnlyCombo, ReadOnlyTakesNoKeysAndOpensNoListAndTheWheelNeverPicks)
{
    application();
    PickOnlyComboBox plain;
    plain.addItems({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    DayPicker day;
    day.setCode(QStringLiteral("MON"));
    for (PickOnlyComboBox* box : {&plain, static_cast<PickOnlyComboBox*>(&day)}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setCurrentIndex(1);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));

        wheelDown(*box);
        EXPECT_EQ(box->currentIndex(), 1);

        box->setReadOnly(true);
        EXPECT_TRUE(box->isReadOnly());
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Home);
        EXPECT_EQ(box->currentIndex(), 1);
        box->showPopup();
        EXPECT_FALSE(box->view()->isVisible());

        box->setReadOnly(false);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentIndex(), 2);
        box->showPopup();
        EXPECT_TRUE(box->view()->isVisible());
        box->hidePopup();
        box->hide();
    }
}

TEST(PickOnlyCombo, AReadOnlyDayPickerHandsBackTheStoredDay)
{
    application();
    DayPicker day;
    day.setCode(QStringLiteral("XYZ")); // an import's day that is none of the seven
    day.setReadOnly(true);
    QTest::keyClick(&day, Qt::Key_Down);
    emit day.activated(2);
    EXPECT_FALSE(day.userChanged());
    EXPECT_EQ(day.code(), QStringLiteral("XYZ"));
}

} // namespace
} // namespace crashes::test
