// The hint line follows the focus within its own window: a field's hint, a button's blank, and
// a lookup window opened over it leaving the hint of the field it was opened from.
#include "forms/focus_hint_line.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace forms::test {
namespace {

TEST(FocusHintLine, ShowsTheHintOfTheFocusedControlOfItsOwnWindowOnly)
{
    QWidget screen;
    auto* box = new QVBoxLayout(&screen);
    auto* township = new QLineEdit(&screen);
    township->setStatusTip(QStringLiteral("Press F10 for Popup of Townships"));
    auto* length = new QLineEdit(&screen);
    auto* store = new QPushButton(QStringLiteral("Save"), &screen);
    auto* hint = new FocusHintLine(&screen);
    for (QWidget* w : {static_cast<QWidget*>(township), static_cast<QWidget*>(length), static_cast<QWidget*>(store),
                       static_cast<QWidget*>(hint)})
        box->addWidget(w);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    township->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(hint->text(), QStringLiteral("Press F10 for Popup of Townships"));

    // A lookup list opened from the field is another window: the hint stays with the field.
    {
        QDialog list(&screen);
        auto* filter = new QLineEdit(&list);
        filter->setStatusTip(QStringLiteral("the list's own tip"));
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        filter->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(hint->text(), QStringLiteral("Press F10 for Popup of Townships"));
    }
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    length->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(hint->text().isEmpty()) << "a field without a hint clears the line";
    township->setFocus();
    store->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(hint->text().isEmpty()) << "so does a button of the same window";
}

} // namespace
} // namespace forms::test
