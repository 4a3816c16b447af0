#include "dbf/text_key.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstring>
#include <string>

using dbf::CodePage;
namespace textkey = dbf::textkey;
using textkey::Case;

namespace {

const CodePage& cp437() { return CodePage::forHeaderByte(0x01); }
const CodePage& cp850() { return CodePage::forHeaderByte(0x02); }

TEST(TextKey, Windows1252UpperCaseIsExactlyItsLetterPairs)
{
    // Written out from the code page's letter pairs rather than from any character library, so
    // that a change of mapping that would make keys differ from other programs' shows here.
    unsigned char expected[256];
    for (int b = 0; b < 256; ++b)
        expected[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b)
        expected[b] = static_cast<unsigned char>(b - 0x20);
    for (int b = 0xE0; b <= 0xFE; ++b)
        if (b != 0xF7)
            expected[b] = static_cast<unsigned char>(b - 0x20);
    expected[0x9A] = 0x8A;
    expected[0x9C] = 0x8C;
    expected[0x9E] = 0x8E;
    expected[0xFF] = 0x9F;
    const auto& upper = textkey::upperCaseBytes(CodePage::windows1252());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(int(upper[size_t(b)]), int(expected[b])) << "byte 0x" << std::hex << b;
    // The same table serves every language driver that means Windows-1252.
    EXPECT_EQ(&textkey::upperCaseBytes(CodePage::forHeaderByte(0x00)), &upper);
}

TEST(TextKey, DosCodePagesUpperCaseByTheirOwnLetters)
{
    struct Pair {
        const CodePage* cp;
        int lower, upper;
    };
    const Pair cases[] = {
        {&cp437(), 0x84, 0x8E}, // ä Ä
        {&cp437(), 0x82, 0x90}, // é É
        {&cp437(), 0xA4, 0xA5}, // ñ Ñ
        {&cp437(), 0x86, 0x8F}, // å Å
        {&cp437(), 0x87, 0x80}, // ç Ç
        {&cp437(), 0x85, 0x85}, // à: 437 has no À
        {&cp437(), 0xE1, 0xE1}, // ß stays
        {&cp437(), 0x98, 0x98}, // ÿ: no Ÿ in 437
        {&cp850(), 0x85, 0xB7}, // à À
        {&cp850(), 0x9B, 0x9D}, // ø Ø
        {&cp850(), 0xA0, 0xB5}, // á Á
        {&cp850(), 0xE4, 0xE5}, // õ Õ
        {&cp850(), 0xD5, 0xD5}, // dotless i stays
        {&cp850(), 0xE6, 0xE6}, // µ stays
        {&cp850(), 0x98, 0x98}, // ÿ: no Ÿ in 850
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cp->number() << " byte 0x" << std::hex << c.lower);
        EXPECT_EQ(int(textkey::upperCaseBytes(*c.cp)[size_t(c.lower)]), c.upper);
    }
    // Every code page: ASCII only a-z changes, and every pair the table makes is a letter and
    // its capital.
    for (const CodePage* cp : {&CodePage::windows1252(), &cp437(), &cp850()}) {
        SCOPED_TRACE(cp->number());
        const auto& upper = textkey::upperCaseBytes(*cp);
        for (int b = 0; b < 256; ++b) {
            if (b < 0x80) {
                EXPECT_EQ(int(upper[size_t(b)]), b >= 'a' && b <= 'z' ? b - 0x20 : b);
                continue;
            }
            if (upper[size_t(b)] == b)
                continue;
            const char from = char(b), to = char(upper[size_t(b)]);
            EXPECT_EQ(cp->decode(&from, 1).toUpper(), cp->decode(&to, 1)) << std::hex << b;
        }
    }
}

TEST(TextKey, FieldBytesAreCutOrPaddedToTheWidthAfterWhatTheKeyHolds)
{
    dbf::FieldDef f = dbf::FieldDef::character("NAME", 6);
    f.offset = 3;
    const std::string record = std::string("*xx") + "m\xE9nage" + "zz"; // "ménage" in 1252
    const CodePage& cp = CodePage::windows1252();
    struct Row {
        size_t width;
        Case letters;
        std::string expected;
    };
    const Row rows[] = {
        {textkey::kOwnWidth, Case::AsStored, "K:m\xE9nage"},
        {textkey::kOwnWidth, Case::Upper, "K:M\xC9NAGE"},
        {4, Case::Upper, "K:M\xC9NA"},
        {9, Case::Upper, "K:M\xC9NAGE   "},
        {0, Case::Upper, "K:"},
    };
    for (const Row& r : rows) {
        std::string key = "K:";
        textkey::appendField(key, record.data(), f, r.width, r.letters, cp);
        EXPECT_EQ(key, r.expected) << "width " << r.width;
    }
    // Bytes past the field are never read, however wide the key.
    std::string key;
    textkey::appendBytes(key, "ab\0cd", 2, 5, Case::Upper, cp);
    EXPECT_EQ(key, std::string("AB   "));
}

TEST(TextKey, TextGivesTheBytesATableWouldStore)
{
    // Every character of each code page: the key of its text equals the key of its stored bytes.
    for (const CodePage* cp : {&CodePage::windows1252(), &cp437(), &cp850()}) {
        SCOPED_TRACE(cp->number());
        std::string all;
        for (int b = 1; b < 256; ++b)
            all.push_back(char(b));
        const QString text = cp->decode(all.data(), int(all.size()));
        for (Case letters : {Case::AsStored, Case::Upper}) {
            std::string fromText, fromBytes;
            textkey::appendText(fromText, text, 300, letters, *cp);
            textkey::appendBytes(fromBytes, all.data(), all.size(), 300, letters, *cp);
            EXPECT_EQ(fromText, fromBytes);
        }
    }
    std::string key;
    textkey::appendText(key, QString::fromUtf8("Ærø ∑ œuf"), textkey::kOwnWidth, Case::Upper, CodePage::windows1252());
    EXPECT_EQ(key, std::string("\xC6R\xD8 ? \x8C" "UF"));
    EXPECT_EQ(textkey::byteOf(u'€', CodePage::windows1252()), 0x80);
    EXPECT_FALSE(textkey::byteOf(u'€', cp437()).has_value());
    EXPECT_EQ(textkey::byteOf(u'A', cp437()), 'A');
}

TEST(TextKey, KeysSortAsTheCodePageBytesDo)
{
    // In 1252 "Š" is 0x8A and sorts before "A" with an acute (0xC1); lower-case "š" upper-cased
    // joins it. Code-point order would put it after.
    const CodePage& cp = CodePage::windows1252();
    auto key = [&](const char* utf8) {
        std::string k;
        textkey::appendText(k, QString::fromUtf8(utf8), 8, Case::Upper, cp);
        return k;
    };
    const std::string a = key("šala"), b = key("Ábel"), c = key("ab"), d = key("AB c");
    EXPECT_EQ(a, key("ŠALA"));
    EXPECT_LT(std::memcmp(c.data(), d.data(), 8), 0);  // "AB      " before "AB C    "
    EXPECT_LT(std::memcmp(d.data(), a.data(), 8), 0);  // ASCII before the upper half
    EXPECT_LT(std::memcmp(a.data(), b.data(), 8), 0);  // 0x8A before 0xC1
}

} // namespace
