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

#include <bit>
#include <cstdint>
#include <cstring>

namespace data::text {

// Where two texts first differ, they order as their bytes do in the tables' code page
// (Windows-1252), as the stored bytes sort in other xBase programs' indexes and queries: by
// Unicode code point "Š" (0x8A) would sort after "É" (0xC9) and "€" (0x80) after "é". A
// character the code page cannot hold never reaches a table; it sorts after every byte.
inline unsigned byteWeight(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    switch (c) {
    case 0x20AC: return 0x80; case 0x201A: return 0x82; case 0x0192: return 0x83; case 0x201E: return 0x84;
    case 0x2026: return 0x85; case 0x2020: return 0x86; case 0x2021: return 0x87; case 0x02C6: return 0x88;
    case 0x2030: return 0x89; case 0x0160: return 0x8A; case 0x2039: return 0x8B; case 0x0152: return 0x8C;
    case 0x017D: return 0x8E; case 0x2018: return 0x91; case 0x2019: return 0x92; case 0x201C: return 0x93;
    case 0x201D: return 0x94; case 0x2022: return 0x95; case 0x2013: return 0x96; case 0x2014: return 0x97;
    case 0x02DC: return 0x98; case 0x2122: return 0x99; case 0x0161: return 0x9A; case 0x203A: return 0x9B;
    case 0x0153: return 0x9C; case 0x017E: return 0x9E; case 0x0178: return 0x9F;
    // The five bytes the code page leaves undefined read as the C1 controls of their number.
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: return c;
    default: return 0x100u + c;
    }
}

// <0, 0, >0 over the first n characters of both.
inline int compareHead(const QChar* a, const QChar* b, qsizetype n, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseInsensitive) // only ever asked whether two names are equal
        return QStringView(a, n).compare(QStringView(b, n), cs);
    // Keys of one order share long prefixes: look for the first difference four characters
    // at a time.
    qsizetype i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= n; i += 4) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) {
                i += std::countr_zero(x ^ y) / 16;
                return byteWeight(a[i].unicode()) < byteWeight(b[i].unicode()) ? -1 : 1;
            }
        }
    }
    for (; i < n; ++i) {
        if (a[i] != b[i])
            return byteWeight(a[i].unicode()) < byteWeight(b[i].unicode()) ? -1 : 1;
    }
    return 0;
}

// <0, 0, >0 character by character (case included), blanks filling the shorter.
inline int comparePadded(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int head = compareHead(a.data(), b.data(), n, cs);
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
        return compareHead(left.data(), right.data(), right.size(), cs);
    return comparePadded(left, right, cs);
}

// Upper and lower case as the code page has them: one character for one, so a key keeps its
// width ("ß" stays, where Unicode makes it "SS"), and never a character the code page cannot
// hold ("µ" stays, where Unicode makes it a Greek capital).
// Plain ASCII, most of what a table holds, is settled without the Unicode tables: filters
// and keys upper-case every character of every record they read.
inline QChar upperInCodePage(QChar c)
{
    const char16_t v = c.unicode();
    if (v < 0x80)
        return v >= u'a' && v <= u'z' ? QChar(char16_t(v - 0x20)) : c;
    const QChar u = c.toUpper();
    return byteWeight(u.unicode()) < 0x100 ? u : c;
}

inline QChar lowerInCodePage(QChar c)
{
    const char16_t v = c.unicode();
    if (v < 0x80)
        return v >= u'A' && v <= u'Z' ? QChar(char16_t(v + 0x20)) : c;
    const QChar l = c.toLower();
    return byteWeight(l.unicode()) < 0x100 ? l : c;
}

// The same over a text of its own (a function's argument): no second string is made when
// nobody else holds this one.
inline void upperInCodePageInPlace(QString& s)
{
    QChar* p = s.data();
    for (qsizetype i = 0, n = s.size(); i < n; ++i)
        p[i] = upperInCodePage(p[i]);
}

inline void lowerInCodePageInPlace(QString& s)
{
    QChar* p = s.data();
    for (qsizetype i = 0, n = s.size(); i < n; ++i)
        p[i] = lowerInCodePage(p[i]);
}

// A copy of `s` in upper or lower case.
inline QString upperInCodePage(QStringView s)
{
    QString out = s.toString();
    upperInCodePageInPlace(out);
    return out;
}

inline QString lowerInCodePage(QStringView s)
{
    QString out = s.toString();
    lowerInCodePageInPlace(out);
    return out;
}

inline int sign(int v) { return (v > 0) - (v < 0); }

} // namespace data::text
