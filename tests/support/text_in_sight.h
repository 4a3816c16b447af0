#pragma once
// Whether the user sees a text on a window: a label shows it whole, inside the window and, for
// a label on a scrolling area, inside that area's viewport rather than scrolled away.

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

inline void expectTextInSight(QWidget& window, const QString& text)
{
    QStringList missed;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() != text)
            continue;
        if (!label->isVisibleTo(&window) || label->width() < label->minimumSizeHint().width()) {
            missed << label->objectName() + QStringLiteral(" hidden or cut");
            continue;
        }
        bool inSight = window.rect().contains(QRect(label->mapTo(&window, QPoint(0, 0)), label->size()));
        for (QWidget* p = label->parentWidget(); inSight && p && p != &window; p = p->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            if (area && area->viewport() == p)
                inSight = p->rect().contains(QRect(label->mapTo(p, QPoint(0, 0)), label->size()));
        }
        if (inSight)
            return;
        missed << label->objectName() + QStringLiteral(" out of sight");
    }
    ADD_FAILURE() << window.objectName().toStdString() << ": no label in sight shows \"" << text.toStdString()
                  << "\" (" << missed.join(QStringLiteral(", ")).toStdString() << ")";
}

} // namespace testsupport
