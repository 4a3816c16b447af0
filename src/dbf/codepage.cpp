#include "dbf/codepage.h"

#include "dbf/codepage_tables.h"

#include <QList>
#include <cstring>

namespace dbf {

namespace {

// Function-local statics, so that code pages are usable from other files' static initialisers.
const CodePage& dos437() {
    static const CodePage cp(0x01, 437, tables::kCp437);
    return cp;
}

const CodePage& dos850() {
    static const CodePage cp(0x02, 850, tables::kCp850);
    return cp;
}

} // namespace

CodePage::CodePage(uint8_t headerByte, int number, const char16_t* upperHalf)
    : headerByte_(headerByte), number_(number), upperHalf_(upperHalf) {}

const CodePage& CodePage::windows1252() {
    static const CodePage cp(0x03, 1252, tables::kCp1252);
    return cp;
}

const CodePage& CodePage::forHeaderByte(uint8_t languageDriver) {
    // The language driver ids that name one of these three code pages; the national
    // variants differ only in collation, which this engine does not use.
    switch (languageDriver) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11:
    case 0x15: case 0x18: case 0x19: case 0x1B:
        return dos437();
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14:
    case 0x16: case 0x1A: case 0x1D: case 0x25: case 0x37:
        return dos850();
    default:
        return windows1252();
    }
}

QString CodePage::decode(const char* bytes, int size) const {
    QString out;
    decodeInto(bytes, size, out);
    return out;
}

namespace {

// Widens bytes to UTF-16 and says whether any byte of the upper half was among them. Built
// for wider vector units too, picked at load time where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool widen(const unsigned char* u, int size, char16_t* dst) {
    unsigned char seen = 0;
    for (int i = 0; i < size; ++i) {
        dst[i] = u[i];
        seen |= u[i];
    }
    return (seen & 0x80) != 0;
}

} // namespace

void CodePage::decodeInto(const char* bytes, int size, QString& out) const {
    if (size < 0)
        size = 0;
    if (out.isDetached() && out.size() == size)
        ; // a field's text is as wide as the field: the common case of a reused string
    else if (out.isDetached() && out.capacity() >= size)
        out.resize(size);
    else
        out = QString(size, Qt::Uninitialized);
    if (size == 0)
        return;
    // Stored text is mostly plain ASCII, which every code page here maps to itself: widen
    // every byte first, and look up the upper half only when a byte of it was seen. Scans of wide text fields spend most of their
    // time here.
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    if (!widen(u, size, dst))
        return;
    for (int i = 0; i < size; ++i)
        if (u[i] >= 0x80)
            dst[i] = upperHalf_[u[i] - 0x80];
}

QByteArray CodePage::encode(const QString& text, bool* lossless) const {
    QByteArray out;
    out.reserve(text.size());
    bool allHeld = true;
    const auto ucs4 = text.toUcs4();
    for (char32_t cp : ucs4) {
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
            continue;
        }
        int found = -1;
        if (cp <= 0xFFFF) {
            for (int i = 0; i < 128; ++i) {
                if (upperHalf_[i] == cp) {
                    found = i;
                    break;
                }
            }
        }
        if (found < 0) {
            allHeld = false;
            out.append('?');
        } else {
            out.append(static_cast<char>(0x80 + found));
        }
    }
    if (lossless)
        *lossless = allHeld;
    return out;
}

} // namespace dbf
