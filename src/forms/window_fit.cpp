#include "forms/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace forms {

void fitIntoAvailableArea(QWidget* window)
{
    const QScreen* where = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // The frame the window manager adds is not known before the first show; a margin for it.
    const QRect area = where->availableGeometry().adjusted(0, 0, -8, -32);
    // A window not resized yet has no size of its own: its layout's wish is what it opens at.
    const QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->resize(wanted.expandedTo(window->minimumSizeHint()).boundedTo(area.size()));
    QPoint at = window->pos();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - window->width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - window->height())));
    window->move(at);
}

} // namespace forms
