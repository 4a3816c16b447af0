#include "frame/app_shell_icon.h"

#include <QPainter>
#include <QPixmap>

namespace frame {

namespace {

QPixmap drawTrafficLight(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size * 0.5;
    const QRectF body((size - w) / 2, size * 0.04, w, size * 0.92);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(body, w * 0.25, w * 0.25);
    const qreal d = w * 0.62;
    const QColor lamps[] = {QColor(220, 40, 40), QColor(245, 190, 30), QColor(40, 180, 70)};
    for (int i = 0; i < 3; ++i) {
        const qreal cy = body.top() + body.height() * (i + 0.5) / 3.0;
        p.setBrush(lamps[i]);
        p.drawEllipse(QPointF(body.center().x(), cy), d / 2, d / 2);
    }
    return pixmap;
}

} // namespace

QIcon trafficIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(drawTrafficLight(size));
    return icon;
}

} // namespace frame
