#include "roads/hxroad_masks.h"

#include <QRegularExpression>

namespace roads {

QValidator::State DateMask::validate(QString& input, int&) const
{
    static const QRegularExpression typing(QStringLiteral("^[0-9/ ]{0,10}$"));
    return typing.match(input).hasMatch() ? Acceptable : Invalid;
}

} // namespace roads
