#include "forms/focus_hint_line.h"

#include "forms/screen_style.h"

#include <QApplication>

namespace forms {

FocusHintLine::FocusHintLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("statusLine"));
    style::makeHint(this);
    // Room for one line from the start, so that the fields above do not move when a hint shows.
    setMinimumHeight(fontMetrics().height() + 4);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

// Focus moves while a window's controls go away; the line no longer follows it.
FocusHintLine::~FocusHintLine() { disconnect(qApp, nullptr, this, nullptr); }

void FocusHintLine::follow(QWidget* focused)
{
    if (focused && focused->window() == window())
        setText(focused->statusTip());
}

} // namespace forms
