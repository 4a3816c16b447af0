#pragma once
// The two ways xBase compares texts, shared by the expression language, the orders and the
// name tests.
//
// Padded: the shorter text is compared as if filled with blanks to the other's length, so
// trailing blanks never decide ("AB" equals "AB  ").
// Over the right-hand length: only as many characters as the right-hand text has take part,
// so "ABCD" equals "AB"; a left-hand text shorter than that is filled with blanks.

#include <QString>
#include <QStringView>

namespace data::text {

// <0, 0, >0 character by character (code units, case included), blanks filling the shorter.
inline int comparePadded(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int head = QStringView(a.data(), n).compare(QStringView(b.data(), n), cs);
    if (head != 0)
        return head;
    const QStringView rest = a.size() > n ? a.mid(n) : b.mid(n);
    const int sign = a.size() > n ? 1 : -1;
    for (QChar c : rest) {
        if (c != QLatin1Char(' '))
            return c.unicode() < u' ' ? -sign : sign;
    }
    return 0;
}

// <0, 0, >0 over the length of `right` (the rule of `=` while exact comparison is off).
inline int compareOverRight(QStringView left, QStringView right, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (left.size() >= right.size())
        return left.first(right.size()).compare(right, cs);
    return comparePadded(left, right, cs);
}

inline int sign(int v) { return (v > 0) - (v < 0); }

} // namespace data::text
