#pragma once
// What a window tells the user at its foot: the text of its notice bar, and how many of the
// window's visible labels show a given text (a message belongs in one place of a window).

#include "forms/notice_bar.h"

#include <QLabel>
#include <QWidget>

namespace testsupport {

// The notice bar's text; says so when the window has no bar (it gets one when first shown).
inline QString noticeShownIn(const QWidget& window)
{
    const auto* bar = window.findChild<forms::NoticeBar*>();
    return bar ? bar->text() : QStringLiteral("(the window has no notice bar)");
}

inline int labelsShowing(const QWidget& window, const QString& text)
{
    int n = 0;
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisibleTo(&window) && l->text() == text)
            ++n;
    return n;
}

} // namespace testsupport
