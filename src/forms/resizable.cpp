#include "forms/resizable.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace forms {

Resizable::Resizable(QWidget* form, bool automatic) : QObject(form), form_(form), automatic_(automatic)
{
    form->installEventFilter(this);
}

void Resizable::captureDesign()
{
    if (!form_)
        return;
    designSize_ = form_->size();
    design_.clear();
    for (QObject* child : form_->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            design_.emplace_back(w, w->geometry());
    }
}

void Resizable::AdjustControls()
{
    if (!form_)
        return;
    if (QLayout* layout = form_->layout()) {
        layout->invalidate();
        layout->activate();
        return;
    }
    if (designSize_.isEmpty())
        return;
    const double sx = double(form_->width()) / designSize_.width();
    const double sy = double(form_->height()) / designSize_.height();
    for (const auto& [w, r] : design_) {
        if (!w)
            continue;
        w->setGeometry(int(r.x() * sx), int(r.y() * sy), std::max(1, int(r.width() * sx)),
                              std::max(1, int(r.height() * sy)));
    }
}

bool Resizable::eventFilter(QObject* watched, QEvent* event)
{
    if (automatic_ && watched == form_ && event->type() == QEvent::Resize)
        AdjustControls();
    return QObject::eventFilter(watched, event);
}

} // namespace forms
