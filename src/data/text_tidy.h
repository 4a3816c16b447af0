#pragma once
// Small text tidying that screens, stores and exports share.

#include <QString>
#include <QStringView>

namespace data::text {

// A stored character value without the blanks that pad it to its field's width, so that it
// can be named, joined or written elsewhere as what the user typed.
inline QString withoutTrailingBlanks(QStringView s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end).toString();
}

// A table or alias name as the user reads it in a notice or a remembered setting:
// "mycursor" -> "Mycursor", "FILESTAT" -> "Filestat", "oH1" -> "Oh1".
inline QString properCase(QStringView name)
{
    if (name.isEmpty())
        return {};
    return name.left(1).toString().toUpper() + name.mid(1).toString().toLower();
}

} // namespace data::text
