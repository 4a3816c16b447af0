// The resizer: controls placed at fixed positions keep their place and share of the window
// when it changes size; a window laid out by a layout is left to the layout.

#include "forms/resizable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(Resizable, ControlsAtFixedPositionsScaleWithTheWindow)
{
    QWidget form;
    form.resize(400, 300);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(40, 30, 200, 24);
    auto* button = new QPushButton(QStringLiteral("Ok"), &form);
    button->setGeometry(300, 250, 80, 30);
    Resizable resizer(&form);
    resizer.captureDesign();
    form.show(); // a hidden window gets its resize events only when shown

    form.resize(800, 600);
    EXPECT_EQ(edit->geometry(), QRect(40, 30, 200, 24)); // not automatic: only on request
    resizer.AdjustControls();
    EXPECT_EQ(edit->geometry(), QRect(80, 60, 400, 48));
    EXPECT_EQ(button->geometry(), QRect(600, 500, 160, 60));

    // Back to the design size gives the design back, without drift.
    resizer.setAutomatic(true);
    form.resize(400, 300);
    EXPECT_EQ(edit->geometry(), QRect(40, 30, 200, 24));
    EXPECT_EQ(button->geometry(), QRect(300, 250, 80, 30));
}

TEST(Resizable, AWindowWithALayoutIsLaidOutByIt)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    form.resize(300, 100);
    Resizable resizer(&form, true);
    resizer.captureDesign();
    form.resize(600, 100);
    resizer.AdjustControls();
    EXPECT_GT(edit->width(), 500);
}

} // namespace
} // namespace forms
