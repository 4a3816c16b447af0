#include "dbf/codepage.h"

#include "dbf/codepage_tables.h"

#include <QList>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Widens bytes to UTF-16, the upper half through the code page's table. Stored text is mostly
// plain ASCII, which every code page here maps to itself, and scans of wide text fields spend
// most of their time here: sixteen bytes or more are widened at a step (SSE2 is part of every
// x86-64 processor, so no dispatch is needed) and only a step that holds an upper-half byte looks
// any up. The source and the destination never overlap, which lets the plain loop of the tail and
// of other processors keep each byte in a register.
void widen(const unsigned char* __restrict src, int size, char16_t* __restrict dst, const char16_t* upperHalf) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The bytes of the step at `at` whose bits are set in `upper` (a movemask) are looked up.
    const auto lookUp = [&](unsigned upper, int at) {
        for (; upper != 0; upper &= upper - 1) {
            const int k = at + __builtin_ctz(upper);
            dst[k] = upperHalf[src[k] - 0x80];
        }
    };
    // Two steps at a time while the text is that long: one test of both for the upper half.
    for (; i + 32 <= size; i += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 24), _mm_unpackhi_epi8(b, zero));
        if (_mm_movemask_epi8(_mm_or_si128(a, b)) == 0)
            continue;
        const unsigned both = unsigned(_mm_movemask_epi8(a)) | unsigned(_mm_movemask_epi8(b)) << 16;
        lookUp(both, i);
    }
    for (; i + 16 <= size; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(b, zero));
        lookUp(unsigned(_mm_movemask_epi8(b)), i);
    }
    // Under sixteen bytes left: a step each for eight, four and two, and one by one for the last,
    // rather than a loop, whose end the processor cannot foresee when narrow fields of different
    // widths alternate (the one- and two-character codes most tables are full of).
    const auto narrowStep = [&]<int N>(std::integral_constant<int, N>) {
        if (i + N > size)
            return;
        uint64_t bytes = 0;
        std::memcpy(&bytes, src + i, N);
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&bytes));
        char16_t wide[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_unpacklo_epi8(b, zero));
        std::memcpy(dst + i, wide, 2 * N);
        lookUp(unsigned(_mm_movemask_epi8(b)), i);
        i += N;
    };
    narrowStep(std::integral_constant<int, 8>());
    narrowStep(std::integral_constant<int, 4>());
    narrowStep(std::integral_constant<int, 2>());
#endif
    for (; i < size; ++i) {
        const unsigned char c = src[i];
        dst[i] = c < 0x80 ? char16_t(c) : upperHalf[c - 0x80];
    }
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
    // The text is not shared (checked or made above): its buffer is written without another
    // look at its reference count.
    widen(reinterpret_cast<const unsigned char*>(bytes), size, out.data_ptr().data(), upperHalf_);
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
