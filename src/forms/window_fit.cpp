#include "forms/window_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace forms {

namespace {

// Watches the scrolling area's viewport, whose width is what the content may take.
class NarrowSwitch : public QObject {
public:
    NarrowSwitch(QWidget* content, std::function<void(bool)> arrange)
        : QObject(content), content_(content), arrange_(std::move(arrange))
    {
        content->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == content_->parentWidget())
            fit(content_->parentWidget()->width());
        return QObject::eventFilter(watched, event);
    }

private:
    void fit(int width)
    {
        if (!narrow_) {
            // Measured while wide, so that it is known once the narrow layout stands instead.
            wideWidth_ = content_->minimumSizeHint().width();
            if (wideWidth_ > width)
                arrange(true);
        } else if (wideWidth_ <= width) {
            arrange(false);
        }
    }

    void arrange(bool narrow)
    {
        narrow_ = narrow;
        arrange_(narrow);
        // A page that a tab widget hides does not pass its new size up by itself: every size
        // the layouts keep is reckoned again, so that the area scrolls by what now stands.
        for (QLayout* layout : content_->findChildren<QLayout*>())
            layout->invalidate();
        for (QWidget* w : content_->findChildren<QWidget*>())
            w->updateGeometry();
        content_->updateGeometry();
    }

    QWidget* content_;
    std::function<void(bool)> arrange_;
    bool narrow_ = false;
    int wideWidth_ = 0;
};

} // namespace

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

void narrowWhereTooWide(QWidget* content, std::function<void(bool narrow)> arrange)
{
    new NarrowSwitch(content, std::move(arrange));
}

} // namespace forms
