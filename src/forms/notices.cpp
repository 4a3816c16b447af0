#include "forms/notices.h"

namespace forms {

Notices& Notices::instance()
{
    static Notices notices;
    return notices;
}

void Notices::show(const QString& text)
{
    if (history_.size() >= kHistoryLimit)
        history_.remove(0, history_.size() - kHistoryLimit + 1);
    history_.append(text);
    emit shown(text);
}

void Notices::showEach(const QStringList& texts)
{
    for (const QString& t : texts)
        show(t);
}

} // namespace forms
