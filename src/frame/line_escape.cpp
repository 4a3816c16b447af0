#include "frame/line_escape.h"

namespace frame {

QString escapeLineValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'%')
            out += QLatin1Char('%') + QString::number(int(u), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

std::optional<QString> unescapeLineValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        bool ok = false;
        const int code = text.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok || text[i + 1] == u'+' || text[i + 1] == u'-')
            return std::nullopt;
        out += QChar(char16_t(code));
        i += 2;
    }
    return out;
}

} // namespace frame
