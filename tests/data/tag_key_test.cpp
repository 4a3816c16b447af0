// Index tag keys: the expression functions the tags use give the other programs' bytes, and a
// compiled tag turns a record's raw bytes into the key bytes written to the index file, or
// says why the tag cannot be kept current.

#include "data/data_error.h"
#include "data/expression.h"
#include "data/record_fields.h"
#include "data/tag_key.h"
#include "dbf/text_key.h"

#include <gtest/gtest.h>

#include <cstring>

using data::TagKey;

namespace {

// name C(12), town C(3), len N(7,2), built D, count I, open L: offsets laid out by hand.
dbf::FieldList roadFields()
{
    dbf::FieldList f = {dbf::FieldDef::character("NAME", 12), dbf::FieldDef::character("TOWN", 3),
                        dbf::FieldDef::numeric("LEN", 7, 2),  dbf::FieldDef::date("BUILT"),
                        {"COUNT", dbf::FieldType::Integer, 4, 0}, dbf::FieldDef::logical("OPEN")};
    int offset = 1;
    for (auto& d : f) {
        d.offset = offset;
        offset += d.length;
    }
    return f;
}

// A record of roadFields() from its parts as they sit in the file (cp1252 bytes).
QByteArray record(bool deleted, const char* name, const char* town, const char* len, const char* built, int32_t count,
                  char open)
{
    QByteArray r(1 + 12 + 3 + 7 + 8 + 4 + 1, ' ');
    r[0] = deleted ? '*' : ' ';
    auto put = [&](int at, int width, const char* s) { std::memcpy(r.data() + at, s, std::min<size_t>(width, std::strlen(s))); };
    put(1, 12, name);
    put(13, 3, town);
    put(16 + 7 - int(std::strlen(len)), int(std::strlen(len)), len);
    put(23, 8, built);
    std::memcpy(r.data() + 31, &count, 4); // little-endian on the machines we build for
    r[35] = open;
    return r;
}

std::unique_ptr<TagKey> compile(const QString& key, const QString& forCondition = {}, int keyLength = 0,
                                QString* why = nullptr)
{
    static const dbf::FieldList fields = roadFields();
    QString ignored;
    return TagKey::compile(QStringLiteral("T1"), key, forCondition, keyLength, fields, dbf::CodePage::windows1252(),
                           QStringLiteral("roads"), why ? why : &ignored);
}

// The key of a record, or "(out)" when the FOR condition leaves it out.
std::string keyOf(const TagKey& tag, const QByteArray& rec)
{
    std::string key;
    return tag.evaluate(rec.constData(), 1, key) ? key : std::string("(out)");
}

std::string hexOf(const std::string& s) { return QByteArray::fromStdString(s).toHex(' ').toStdString(); }

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

TEST(TagKeyFunctions, GiveTheBytesTheOtherProgramsCompute)
{
    // Each expression on the record  "Crème brûlée" / "ÿšz" / 1.155 / 2024-02-29 / 7 / T.
    const QByteArray rec = record(false, "Cr\xE8me br\xFBl\xE9" "e", "\xFF\x9Az", "1.16", "20240229", 7, 'T');
    const QByteArray blank = record(false, "", "", "", "", 0, ' ');
    struct Case { const char* key; const QByteArray& on; QByteArray expected; };
    const Case cases[] = {
        // Windows-1252 upper case: accented letters keep their width and their code page;
        // letters with no capital in it (ß, µ) stay.
        {"UPPER(name)", rec, QByteArray("CR\xC8ME BR\xDBL\xC9" "E")},
        {"UPPER(town)", rec, QByteArray("\x9F\x8AZ")},
        {"UPPER('\xC3\x9F\xC2\xB5\xC3\xB7')", rec, QByteArray("\xDF\xB5\xF7")},
        {"DTOS(built)", rec, QByteArray("20240229")},
        {"DTOS(built)", blank, QByteArray("        ")},
        {"DTOS(built) + town", blank, QByteArray("           ")},
        // STR: width 10 and no decimals by default, rounding digit by digit from the last,
        // decimals given up before the whole part, asterisks when that does not fit.
        {"STR(len)", rec, QByteArray("         1")},
        {"STR(len, 7, 1)", rec, QByteArray("    1.2")},
        {"STR(1.154995, 8, 2)", rec, QByteArray("    1.16")},
        {"STR(1.144445, 8, 2)", rec, QByteArray("    1.15")},
        {"STR(1.144444, 8, 2)", rec, QByteArray("    1.14")},
        {"STR(-1.154995, 8, 2)", rec, QByteArray("   -1.16")},
        {"STR(-2.5, 4)", rec, QByteArray("  -3")},
        {"STR(123.456, 5, 2)", rec, QByteArray("123.5")},
        {"STR(123456, 5, 2)", rec, QByteArray("*****")},
        {"STR(-1234, 4)", rec, QByteArray("****")},
        {"STR(count, 3) + town", rec, QByteArray("  7\xFF\x9Az")},
        // SUBSTR and LEFT past the end give what is there; the key pads it.
        {"SUBSTR(town, 2, 5)", rec, QByteArray("\x9Az")},
        {"SUBSTR(town, 3, 4) + town", rec, QByteArray("z\xFF\x9Az")},
        {"SUBSTR(town, 9) + town", rec, QByteArray("\xFF\x9Az")},
        {"LEFT(name, 4) + town", rec, QByteArray("Cr\xE8m\xFF\x9Az")},
        {"PADR(ALLTRIM(town), 5)", blank, QByteArray("     ")},
        {"ALLTRIM(name) + town", rec, QByteArray("Cr\xE8me br\xFBl\xE9" "e\xFF\x9Az")},
        {"IIF(open, 'Y', 'N') + town", rec, QByteArray("Y\xFF\x9Az")},
        {"IIF(DELETED(), 'D', ' ') + town", rec, QByteArray(" \xFF\x9Az")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QString why;
        auto tag = compile(QString::fromUtf8(c.key), {}, 0, &why);
        ASSERT_TRUE(tag) << why.toStdString();
        EXPECT_EQ(tag->keyType(), 'C');
        EXPECT_EQ(hexOf(keyOf(*tag, c.on)), c.expected.toHex(' ').toStdString());
    }
}

// UPPER() in an expression and the byte-key builder's upper case must be one mapping, or the
// orders and the index files would sort one text two ways: every byte of the code page.
TEST(TagKeyFunctions, UpperAgreesWithTheKeyBuildersUpperCaseOnEveryByte)
{
    const dbf::CodePage& cp = dbf::CodePage::windows1252();
    const auto& upper = dbf::textkey::upperCaseBytes(cp);
    auto tag = compile(QStringLiteral("UPPER(town)"));
    ASSERT_TRUE(tag);
    for (int b = 0x20; b < 0x100; ++b) {
        const char bytes[] = {char(b), 'a', 'z', 0};
        const QByteArray rec = record(false, "", bytes, "", "", 0, 'F');
        std::string key;
        ASSERT_TRUE(tag->evaluate(rec.constData(), 1, key));
        EXPECT_EQ(uint8_t(key[0]), upper[size_t(b)]) << "byte 0x" << std::hex << b;
        EXPECT_EQ(key.substr(1), "AZ");
    }
}

TEST(TagKeyFunctions, KeyWidthComesFromTheExpressionOrTheTagHeader)
{
    // Trimmed texts are as wide as the field can make them; a stored tag's width cuts or pads.
    EXPECT_EQ(compile(QStringLiteral("ALLTRIM(name)+town"))->keyLength(), 15);
    EXPECT_EQ(compile(QStringLiteral("DTOS(built)+STR(len,7,2)"))->keyLength(), 15);
    auto cut = compile(QStringLiteral("UPPER(name)"), {}, 4);
    ASSERT_TRUE(cut);
    EXPECT_EQ(keyOf(*cut, record(false, "Oakland", "", "", "", 0, 'F')), "OAKL");
    auto padded = compile(QStringLiteral("town"), {}, 6);
    EXPECT_EQ(keyOf(*padded, record(false, "", "ab", "", "", 0, 'F')), "ab    ");
}

TEST(TagKeyEncodings, NumbersDatesIntegersAndLogicalsAsTheIndexStoresThem)
{
    // Hand-computed: IEEE doubles big-endian, sign bit flipped for x >= 0, all bits inverted
    // below zero; dates as Julian day numbers (empty: 0.0); integers biased by 2^31.
    struct Case { const char* key; QByteArray rec; char type; QByteArray expected; };
    const Case cases[] = {
        {"len", record(false, "", "", "1.00", "", 0, 'F'), 'N', hex("bff0000000000000")},
        {"len", record(false, "", "", "1.50", "", 0, 'F'), 'N', hex("bff8000000000000")},
        {"len", record(false, "", "", "-1.00", "", 0, 'F'), 'N', hex("400fffffffffffff")},
        {"len", record(false, "", "", "", "", 0, 'F'), 'N', hex("8000000000000000")},
        {"len", record(false, "", "", "-0.00", "", 0, 'F'), 'N', hex("8000000000000000")},
        {"built", record(false, "", "", "", "20000101", 0, 'F'), 'D', hex("c142b42c80000000")},
        {"built", record(false, "", "", "", "", 0, 'F'), 'D', hex("8000000000000000")},
        {"count", record(false, "", "", "", "", 1, 'F'), 'I', hex("80000001")},
        {"count", record(false, "", "", "", "", -1, 'F'), 'I', hex("7fffffff")},
        {"count + 0", record(false, "", "", "", "", 1, 'F'), 'N', hex("bff0000000000000")},
        {"open", record(false, "", "", "", "", 0, 'T'), 'L', QByteArray("T")},
        {"open", record(false, "", "", "", "", 0, ' '), 'L', QByteArray("F")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto tag = compile(QString::fromLatin1(c.key));
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->keyType(), c.type);
        EXPECT_EQ(tag->keyLength(), c.expected.size());
        EXPECT_EQ(hexOf(keyOf(*tag, c.rec)), c.expected.toHex(' ').toStdString());
    }
}

// A double field's key is the double the record stores, not that number rounded to the
// field's decimals.
TEST(TagKeyEncodings, ADoubleFieldKeysOnItsStoredDouble)
{
    dbf::FieldList f = {{"RATE", dbf::FieldType::Double, 8, 2}, dbf::FieldDef::character("CODE", 2)};
    f[0].offset = 1;
    f[1].offset = 9;
    QString why;
    auto tag = TagKey::compile(QStringLiteral("T1"), QStringLiteral("rate"), QStringLiteral("code = 'A'"), 0, f,
                               dbf::CodePage::windows1252(), QStringLiteral("t"), &why);
    ASSERT_TRUE(tag) << why.toStdString();
    EXPECT_EQ(tag->keyType(), 'N');
    QByteArray rec(11, ' ');
    const double third = 1.0 / 3.0; // 0x3FD5555555555555
    std::memcpy(rec.data() + 1, &third, 8);
    rec[9] = 'A';
    std::string key;
    ASSERT_TRUE(tag->evaluate(rec.constData(), 1, key));
    EXPECT_EQ(hexOf(key), "bf d5 55 55 55 55 55 55");
    rec[9] = 'B';
    EXPECT_FALSE(tag->evaluate(rec.constData(), 1, key));
}

TEST(TagKeyConditions, ForDecidesMembershipAndOnlyDeletionTagsFollowTheMark)
{
    auto live = compile(QStringLiteral("UPPER(name)"), QStringLiteral("!DELETED()"));
    auto plain = compile(QStringLiteral("UPPER(name)"), QStringLiteral("len > 1 .AND. town = 'A'"));
    ASSERT_TRUE(live && plain);
    EXPECT_TRUE(live->readsDeletion());
    EXPECT_FALSE(plain->readsDeletion());

    const QByteArray kept = record(false, "oak", "AB", "2.00", "", 0, 'F');
    const QByteArray gone = record(true, "oak", "AB", "2.00", "", 0, 'F');
    const QByteArray small = record(false, "oak", "AB", "0.50", "", 0, 'F');
    EXPECT_EQ(keyOf(*live, kept), "OAK         ");
    EXPECT_EQ(keyOf(*live, gone), "(out)");
    EXPECT_EQ(keyOf(*plain, gone), "OAK         "); // deleted records stay in other tags
    EXPECT_EQ(keyOf(*plain, small), "(out)");
}

TEST(TagKeyRefusals, SayWhyATagCannotBeKeptCurrent)
{
    struct Case { const char* key; const char* forCondition; int keyLength; const char* why; };
    const Case cases[] = {
        {"LOWER(name)", "", 0, "LOWER()"},
        {"DATE()", "", 0, "DATE()"},
        {"name + m.cfi", "", 0, "another table"},
        {"roads.name", "", 0, "another table"},
        {"UPPER(nosuch)", "", 0, "nosuch, which is no field"},
        {"name", "town = ", 0, "not an expression"},
        {"name", "len", 0, "not a condition"},
        {"name + len", "", 0, "cannot be computed"},
        {"len", "", 10, "10 bytes long"},
        {"SUBSTR(town, 9)", "", 0, "empty text"},
        {"REPLICATE('x', 241)", "", 0, "REPLICATE()"},
        {"PADR(name, 241)", "", 0, "at most 240"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QString why;
        EXPECT_FALSE(compile(QString::fromLatin1(c.key), QString::fromLatin1(c.forCondition), c.keyLength, &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST(TagKeyRefusals, FieldsWithoutAKnownKeyEncoding)
{
    dbf::FieldList f = {dbf::FieldDef::character("NAME", 5), dbf::FieldDef::memo("NOTES"),
                        {"STAMP", dbf::FieldType::DateTime, 8, 0}, dbf::FieldDef::character("OPT", 3)};
    f[3].flags = 0x02;
    int offset = 1;
    for (auto& d : f) {
        d.offset = offset;
        offset += d.length;
    }
    for (const char* key : {"notes", "stamp", "name + opt"}) {
        QString why;
        EXPECT_FALSE(TagKey::compile(QStringLiteral("T1"), QString::fromLatin1(key), {}, 0, f, dbf::CodePage::windows1252(),
                                     QStringLiteral("t"), &why))
            << key;
        EXPECT_TRUE(why.contains(QLatin1String("field"))) << why.toStdString();
    }
}

TEST(TagKeyValues, AnOverflowMarkerInAKeyFieldIsAnErrorNamingTheRecord)
{
    auto tag = compile(QStringLiteral("STR(len, 7, 2)"));
    ASSERT_TRUE(tag);
    const QByteArray rec = record(false, "", "", "*******", "", 0, 'F');
    try {
        std::string key;
        tag->evaluate(rec.constData(), 12, key);
        FAIL() << "no error";
    } catch (const data::DataError& e) {
        EXPECT_EQ(e.kind(), data::DataError::Kind::NoValue);
        EXPECT_NE(std::string(e.what()).find("record 12, field len"), std::string::npos) << e.what();
    }
}

} // namespace
