/*
 * Checks how text stored in a table becomes QString and back. A CodePage is picked by a table
 * header's byte, or taken from windows1252(); decode then widens bytes to text, and encode narrows
 * text to bytes and can report through a flag whether anything was lost. The last test builds its
 * own reference from single-byte decodes and holds the widening in steps against it, both as a new
 * text and into a reused one. No state passes between tests.
 */
#include "dbf/codepage.h"

#include <gtest/gtest.h>

using dbf::CodePage;

namespace {

// Takes ints so that 0xE9 can stand beside character literals; a braced list of char would refuse
// it as narrowing where char is signed.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// 0x00, 0x57 and 0xEE lead to 1252 as 0x03 does, but headerByte() goes back to a single value,
// 0x03.
TEST(CodePage, HeaderByteNamesTheCodePage) {
    EXPECT_EQ(CodePage::forHeaderByte(0x03).number(), 1252);
    EXPECT_EQ(CodePage::forHeaderByte(0x01).number(), 437);
    EXPECT_EQ(CodePage::forHeaderByte(0x02).number(), 850);
    EXPECT_EQ(CodePage::forHeaderByte(0x00).number(), 1252);
    EXPECT_EQ(CodePage::forHeaderByte(0x57).number(), 1252);
    EXPECT_EQ(CodePage::forHeaderByte(0x1B).number(), 437);
    EXPECT_EQ(CodePage::forHeaderByte(0x37).number(), 850);
    EXPECT_EQ(CodePage::forHeaderByte(0xEE).number(), 1252);
    EXPECT_EQ(CodePage::windows1252().headerByte(), 0x03);
}

TEST(CodePage, Windows1252HoldsAccentsAndTheEuroSign) {
    const CodePage& cp = CodePage::windows1252();
    const QString text = QStringLiteral("Café Ñandú €");
    // é keeps its Latin-1 value 0xE9 while € becomes 0x80, so just cutting each character to its
    // low byte would fail here.
    const QByteArray expected = bytes({'C', 'a', 'f', 0xE9, ' ', 0xD1, 'a', 'n', 'd', 0xFA, ' ', 0x80});
    bool lossless = false;
    EXPECT_EQ(cp.encode(text, &lossless), expected);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(cp.decode(expected.constData(), int(expected.size())), text);
    // Where 1252 differs from Latin-1.
    const QByteArray upper = bytes({0x80, 0x8A, 0x92, 0x96, 0x9F});
    EXPECT_EQ(cp.decode(upper.constData(), int(upper.size())), QString::fromUtf8("€Š’–Ÿ"));
}

TEST(CodePage, Dos437HoldsBoxDrawingAndItsOwnAccents) {
    const CodePage& cp = CodePage::forHeaderByte(0x01);
    const QByteArray box = bytes({0xC9, 0xCD, 0xBB, 0xBA, 0xB3, 0xDB, 0xC4, 0x82, 0xA4, 0xE1});
    EXPECT_EQ(cp.decode(box.constData(), int(box.size())), QString::fromUtf8("╔═╗║│█─éñß"));
    EXPECT_EQ(cp.encode(QString::fromUtf8("╚═╝ café")), bytes({0xC8, 0xCD, 0xBC, ' ', 'c', 'a', 'f', 0x82}));
}

TEST(CodePage, Dos850DiffersFrom437WhereItShould) {
    const CodePage& cp = CodePage::forHeaderByte(0x02);
    // 0x82 and 0xA5 read alike in 437; 0x9B, 0xD1 and 0xB5 are ¢, ╤ and ╡ there.
    const QByteArray b = bytes({0x82, 0xA5, 0x9B, 0xD1, 0xB5});
    EXPECT_EQ(cp.decode(b.constData(), int(b.size())), QString::fromUtf8("éÑøÐÁ"));
}

// Holds only if each byte has a single UTF-16 unit of its own: two bytes sharing a character would
// encode to the same byte. 1252's unassigned positions, such as 0x81, need one too.
TEST(CodePage, EveryByteRoundTripsInEveryCodePage) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    for (uint8_t id : {0x01, 0x02, 0x03}) {
        const CodePage& cp = CodePage::forHeaderByte(id);
        SCOPED_TRACE(cp.number());
        const QString text = cp.decode(all.constData(), int(all.size()));
        ASSERT_EQ(text.size(), 256);
        bool lossless = false;
        EXPECT_EQ(cp.encode(text, &lossless), all);
        EXPECT_TRUE(lossless);
    }
}

// Plain ASCII is widened many bytes at a time; a single upper-half byte anywhere in a wide
// field, at either end or in the middle of such a run, must still be looked up.
TEST(CodePage, AnUpperHalfByteIsFoundWhereverItSitsInAWideText) {
    const CodePage& cp = CodePage::windows1252();
    for (int width : {1, 7, 8, 9, 16, 254}) {
        const QByteArray ascii(width, 'a');
        EXPECT_EQ(cp.decode(ascii.constData(), width), QString(width, 'a')) << width;
        for (int at = 0; at < width; ++at) {
            QByteArray b = ascii;
            b[at] = static_cast<char>(0x80);
            QString expected(width, 'a');
            expected[at] = QChar(0x20AC);
            ASSERT_EQ(cp.decode(b.constData(), width), expected) << "width " << width << ", euro sign at " << at;
        }
    }
    const QByteArray withNul("ab\0cd", 5);
    EXPECT_EQ(cp.decode(withNul.constData(), 5), QString::fromLatin1("ab\0cd", 5)) << "a NUL byte is a character";
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const CodePage& cp = CodePage::windows1252();
    bool lossless = true;
    // 日 and 本 are one UTF-16 unit each; 😀 is a surrogate pair but still one character, so it gives
    // one question mark, not two.
    EXPECT_EQ(cp.encode(QString::fromUtf8("a日本b😀"), &lossless), QByteArray("a??b?"));
    EXPECT_FALSE(lossless);
    EXPECT_EQ(CodePage::forHeaderByte(0x01).encode(QString::fromUtf8("€"), &lossless), QByteArray("?"));
    EXPECT_FALSE(lossless);
}

} // namespace

namespace {

// Widening goes thirty-two or sixteen bytes at a step, then eight, four, two, one: every length
// around those steps, at every alignment of the source, with upper-half bytes at each place (one
// alone, and runs of them up to the end), must give what the same bytes give one at a time.
TEST(CodePage, WideningInStepsGivesWhatEachByteGivesAlone) {
    for (uint8_t id : {0x03, 0x01}) {
        const CodePage& cp = CodePage::forHeaderByte(id);
        SCOPED_TRACE(cp.number());
        // A one-byte decode has no room for a wider step, so it can serve as the reference.
        QString byteAlone[256];
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            byteAlone[b] = cp.decode(&c, 1);
        }
        const auto expectedOf = [&](const char* p, int n) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += byteAlone[static_cast<unsigned char>(p[i])];
            return s;
        };
        QString reused;
        // 72 is two steps of thirty-two and one of eight; 0 must give an empty text.
        for (int length = 0; length <= 72; ++length) {
            for (int align = 0; align < 16; align += 5) {
                QByteArray buffer(align + length, '\0');
                for (int i = 0; i < length; ++i)
                    buffer[align + i] = static_cast<char>(0x20 + (i * 7) % 0x5F); // printable ASCII
                const QByteArray ascii = buffer;
                // -1 is the plain ASCII pass, in which the loop below changes nothing.
                for (int at = -1; at < length; ++at) {
                    for (bool runToEnd : {false, true}) {
                        QByteArray b = ascii;
                        // Values stay within 0x80 to 0xFF and neighbours differ: with at = 3, i =
                        // 3 gives 114, so 0xF2, and i = 4 gives 151 % 128 = 23, so 0x97.
                        for (int i = std::max(at, 0); at >= 0 && i < (runToEnd ? length : at + 1); ++i)
                            b[align + i] = static_cast<char>(0x80 + (i * 37 + at) % 128);
                        const char* p = b.constData() + align;
                        const QString want = expectedOf(p, length);
                        ASSERT_EQ(cp.decode(p, length), want) << "length " << length << ", align " << align
                                                                << ", upper half from " << at << (runToEnd ? " on" : "");
                        // The text still holds the previous result, so decodeInto must set the
                        // length and replace the old characters.
                        cp.decodeInto(p, length, reused);
                        ASSERT_EQ(reused, want) << "into a reused text: length " << length << ", from " << at;
                    }
                }
            }
        }
    }
}

} // namespace
