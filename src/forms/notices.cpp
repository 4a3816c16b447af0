#include "forms/notices.h"

#include <QDebug>

namespace forms {

Notices& Notices::instance()
{
    static Notices notices;
    return notices;
}

void Notices::show(const QString& text)
{
    history_.append(text);
    qInfo().noquote() << "notice:" << text;
    emit shown(text);
}

} // namespace forms
