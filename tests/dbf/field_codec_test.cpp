#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace dbf;
using dbf::test::errorOf;

namespace {

FieldDef field(const char* name, FieldType type, int length, int decimals = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    f.offset = 1;
    return f;
}

// A record of `length` blanks with `bytes` placed at offset 1.
std::string record(const std::string& bytes, size_t length = 32) {
    std::string r(length, ' ');
    r.replace(1, bytes.size(), bytes);
    return r;
}

void expectError(DbfError::Kind kind, const std::string& fieldName, const std::function<void()>& f) {
    DbfError e = errorOf(f);
    EXPECT_EQ(e.kind(), kind) << e.what();
    EXPECT_NE(std::string(e.what()).find(fieldName), std::string::npos) << e.what();
}

const CodePage& cp1252 = CodePage::windows1252();

TEST(FieldCodec, TextIsBlankPaddedAndRefusedWhenTooLong) {
    const FieldDef name = field("NAME", FieldType::Character, 6);
    std::string r = record("");
    codec::writeText(r.data(), name, cp1252, QStringLiteral("Café"));
    EXPECT_EQ(r.substr(1, 6), std::string("Caf\xE9  "));
    EXPECT_EQ(codec::readText(r.data(), name, cp1252), QStringLiteral("Café  "));

    expectError(DbfError::Kind::Invalid, "NAME", [&] { codec::writeText(r.data(), name, cp1252, QStringLiteral("Ñandú €")); });
    EXPECT_EQ(codec::readText(r.data(), name, cp1252), QStringLiteral("Café  ")) << "a refused write leaves the field";
    codec::writeText(r.data(), name, cp1252, QStringLiteral("Ñandú €"), /*truncate=*/true);
    EXPECT_EQ(codec::readText(r.data(), name, cp1252), QStringLiteral("Ñandú "));

    expectError(DbfError::Kind::Invalid, "NAME", [&] { codec::writeText(r.data(), name, cp1252, QStringLiteral("日本")); });
    expectError(DbfError::Kind::Invalid, "AMT",
                [&] { codec::writeText(r.data(), field("AMT", FieldType::Numeric, 6), cp1252, QStringLiteral("1")); });
}

TEST(FieldCodec, NumericFieldsReadTolerantlyAndWriteOnlyWhatFits) {
    const FieldDef amt = field("AMT", FieldType::Numeric, 8, 2);
    struct Case {
        const char* bytes;
        const char* value; // nullptr: blank
    };
    const Case reads[] = {
        {"   12.50", "12.50"}, {"      12", "12.00"}, {"12.5    ", "12.50"}, {"  -0.05 ", "-0.05"},
        {"        ", nullptr}, {"\0\0\0\0\0\0\0\0", nullptr}, {"     .5 ", "0.50"}, {"0000012.", "12.00"},
    };
    for (const auto& c : reads) {
        std::string r = record(std::string(c.bytes, 8));
        SCOPED_TRACE(r);
        auto v = codec::readNumber(r.data(), amt);
        ASSERT_EQ(v.has_value(), c.value != nullptr);
        if (c.value) {
            EXPECT_EQ(v->toString(), c.value);
        }
    }
    for (const char* bad : {"  12a.50", "1.2.3   ", "  - 5   ", "1,2,3   ", " 1e3x   ", "  1e999 "}) {
        std::string r = record(bad);
        expectError(DbfError::Kind::Damaged, "AMT", [&] { codec::readNumber(r.data(), amt); });
    }

    std::string r = record("");
    codec::writeNumber(r.data(), amt, Decimal::fromUnits(-1234567, 3));
    EXPECT_EQ(r.substr(1, 8), "-1234.57");
    codec::writeNumber(r.data(), amt, std::nullopt);
    EXPECT_EQ(r.substr(1, 8), "        ");
    expectError(DbfError::Kind::Invalid, "AMT", [&] { codec::writeNumber(r.data(), amt, Decimal::fromInt(123456)); });
    EXPECT_EQ(r.substr(1, 8), "        ") << "nothing written when the value does not fit";

    const FieldDef f = field("RATE", FieldType::Float, 10, 2);
    std::string e = record("  1.5E+03 ");
    EXPECT_EQ(codec::readNumber(e.data(), f)->toString(), "1500.00");
}

// What other programs store, read as peers read it: the overflow marker as no value, a
// decimal comma, exponent notation (exactly, not through binary floating point).
TEST(FieldCodec, NumbersOtherProgramsWriteReadAsPeersReadThem) {
    const FieldDef amt = field("AMT", FieldType::Numeric, 8, 2);
    const FieldDef rate = field("RATE", FieldType::Float, 10, 4);
    struct Case {
        const FieldDef* f;
        const char* bytes;
        const char* value; // nullptr: no value
        bool marker;
    };
    const Case cases[] = {
        {&amt, "********", nullptr, true},  {&amt, "*****.**", nullptr, true}, {&amt, "  ***   ", nullptr, true},
        {&amt, "    1,50", "1.50", false},  {&amt, "    -0,5", "-0.50", false}, {&amt, "     1e3", "1000.00", false},
        {&amt, "  1.5E+2", "150.00", false}, {&amt, " 2.5e-01", "0.25", false}, {&rate, "  1.25e-02", "0.0125", false},
        {&rate, "   5e-04  ", "0.0005", false}, {&amt, "        ", nullptr, false},
    };
    for (const Case& c : cases) {
        std::string r = record(std::string(c.bytes, size_t(c.f->length)));
        SCOPED_TRACE(r);
        auto v = codec::readNumber(r.data(), *c.f);
        ASSERT_EQ(v.has_value(), c.value != nullptr);
        if (c.value)
            EXPECT_EQ(v->toString(), c.value);
        EXPECT_EQ(codec::holdsOverflowMarker(r.data(), *c.f), c.marker);
        if (v) {
            // Written back in the plain form.
            std::string out = record("");
            codec::writeNumber(out.data(), *c.f, v);
            EXPECT_EQ(codec::readNumber(out.data(), *c.f), v);
            EXPECT_EQ(out.substr(1, size_t(c.f->length)).find_first_of(",eE*"), std::string::npos) << out;
        }
    }
}

// 19 and 20 digits do not fit the fast path's 64-bit arithmetic: every value the engine lets
// such a field hold reads back exactly, and wider ones lose only decimals.
TEST(FieldCodec, NineteenAndTwentyDigitNumbersReadBackExactly) {
    const int64_t extremes[] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                                999999999999999999LL, -999999999999999999LL, 1000000000000000000LL,
                                -1000000000000000000LL};
    for (int width : {18, 19, 20}) {
        for (int decimals : {0, 1, 2, 4, 17}) {
            if (decimals >= width)
                continue;
            const FieldDef f = field("BIG", FieldType::Numeric, width, decimals);
            for (int64_t units : extremes) {
                const Decimal d = Decimal::fromUnits(units, decimals);
                if (!d.toFieldText(width, decimals))
                    continue;
                std::string r = record("", 40);
                codec::writeNumber(r.data(), f, d);
                SCOPED_TRACE(r);
                EXPECT_EQ(codec::readNumber(r.data(), f), d);
            }
        }
    }
    const FieldDef wide = field("BIG", FieldType::Numeric, 21, 2); // another program's width
    std::string r = record("123456789012345678.91", 40);
    EXPECT_EQ(codec::readNumber(r.data(), wide)->toString(), "123456789012345678.9") << "a decimal given up, rounded";
    r = record("  99999999999999999999", 40);
    const FieldDef whole = field("BIG", FieldType::Numeric, 22, 0);
    expectError(DbfError::Kind::Damaged, "BIG", [&] { codec::readNumber(r.data(), whole); });
}

TEST(FieldCodec, BinaryNumbersRoundTrip) {
    const FieldDef cnt = field("CNT", FieldType::Integer, 4);
    const FieldDef cur = field("CUR", FieldType::Currency, 8);
    const FieldDef dbl = field("DBL", FieldType::Double, 8, 2);
    std::string r = record("");
    codec::writeNumber(r.data(), cnt, Decimal::fromInt(-5));
    EXPECT_EQ(r.substr(1, 4), std::string("\xFB\xFF\xFF\xFF", 4));
    EXPECT_EQ(codec::readNumber(r.data(), cnt)->units(), -5);
    expectError(DbfError::Kind::Invalid, "CNT", [&] { codec::writeNumber(r.data(), cnt, Decimal::fromInt(3'000'000'000)); });

    codec::writeNumber(r.data(), cur, Decimal::fromUnits(325, 2));
    EXPECT_EQ(dbf::test::le32(r, 1), 32500u);
    EXPECT_EQ(codec::readNumber(r.data(), cur)->toString(), "3.2500");

    for (const char* text : {"2.5", "0.1", "-1234.5678", "0"}) {
        codec::writeNumber(r.data(), dbl, Decimal::parse(text));
        EXPECT_EQ(*codec::readNumber(r.data(), dbl), *Decimal::parse(text)) << text;
    }
    double raw;
    std::memcpy(&raw, r.data() + 1, 8);
    EXPECT_EQ(raw, 0.0);

    const FieldDef memoB = field("BLOB", FieldType::Double, 10);
    expectError(DbfError::Kind::Invalid, "BLOB", [&] { codec::readNumber(r.data(), memoB); });
}

TEST(FieldCodec, DatesAreBlankOrRealCalendarDays) {
    const FieldDef d = field("OPENED", FieldType::Date, 8);
    std::string r = record("20230102");
    EXPECT_EQ(codec::readDate(r.data(), d), QDate(2023, 1, 2));
    for (const char* blank : {"        ", "00000000"}) {
        std::string b = record(blank);
        EXPECT_TRUE(codec::readDate(b.data(), d).isNull()) << blank;
    }
    std::string nul = record(std::string(8, '\0'));
    EXPECT_TRUE(codec::readDate(nul.data(), d).isNull());
    for (const char* bad : {"2023ab01", "20231301", "20230230", "2023 102", "00000101"}) {
        std::string b = record(bad);
        expectError(DbfError::Kind::Damaged, "OPENED", [&] { codec::readDate(b.data(), d); });
    }
    codec::writeDate(r.data(), d, QDate(1999, 12, 31));
    EXPECT_EQ(r.substr(1, 8), "19991231");
    codec::writeDate(r.data(), d, QDate());
    EXPECT_EQ(r.substr(1, 8), "        ");
    expectError(DbfError::Kind::Invalid, "OPENED", [&] { codec::writeDate(r.data(), d, QDate(10000, 1, 1)); });
}

TEST(FieldCodec, LogicalsAcceptTheUsualLetters) {
    const FieldDef flag = field("ACTIVE", FieldType::Logical, 1);
    const std::pair<char, std::optional<bool>> cases[] = {
        {'T', true}, {'t', true}, {'Y', true}, {'y', true}, {'F', false}, {'f', false},
        {'N', false}, {'n', false}, {'?', std::nullopt}, {' ', std::nullopt}, {'\0', std::nullopt},
    };
    for (auto [byte, value] : cases) {
        std::string r = record(std::string(1, byte));
        EXPECT_EQ(codec::readLogical(r.data(), flag), value) << int(byte);
    }
    std::string r = record("X");
    expectError(DbfError::Kind::Damaged, "ACTIVE", [&] { codec::readLogical(r.data(), flag); });
    codec::writeLogical(r.data(), flag, true);
    EXPECT_EQ(r[1], 'T');
    codec::writeLogical(r.data(), flag, false);
    EXPECT_EQ(r[1], 'F');
    codec::writeLogical(r.data(), flag, std::nullopt);
    EXPECT_EQ(codec::readLogical(r.data(), flag), std::nullopt);
}

TEST(FieldCodec, DateTimesAreJulianDayAndMilliseconds) {
    const FieldDef ts = field("STAMP", FieldType::DateTime, 8);
    std::string r = record("");
    const QDateTime when(QDate(2023, 1, 2), QTime(3, 4, 5, 678));
    codec::writeDateTime(r.data(), ts, when);
    EXPECT_EQ(dbf::test::le32(r, 1), uint32_t(QDate(2023, 1, 2).toJulianDay()));
    EXPECT_EQ(dbf::test::le32(r, 5), uint32_t(((3 * 60 + 4) * 60 + 5) * 1000 + 678));
    EXPECT_EQ(codec::readDateTime(r.data(), ts), when);
    codec::writeDateTime(r.data(), ts, QDateTime());
    EXPECT_TRUE(codec::readDateTime(r.data(), ts).isNull());
    std::string blank = record("        ");
    EXPECT_TRUE(codec::readDateTime(blank.data(), ts).isNull());
    std::string bad = record(dbf::test::le32Bytes(2459947) + dbf::test::le32Bytes(86'400'000));
    expectError(DbfError::Kind::Damaged, "STAMP", [&] { codec::readDateTime(bad.data(), ts); });
}

TEST(FieldCodec, MemoBlockNumbersAreBinaryOrTenDigits) {
    const FieldDef bin = field("NOTE", FieldType::Memo, 4);
    const FieldDef txt = field("NOTE", FieldType::Memo, 10);
    const FieldDef blob = field("PICT", FieldType::Double, 10);
    std::string r = record("");
    codec::writeMemoBlock(r.data(), bin, 0x01020304);
    EXPECT_EQ(r.substr(1, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(codec::readMemoBlock(r.data(), bin), 0x01020304u);
    codec::writeMemoBlock(r.data(), txt, 12);
    EXPECT_EQ(r.substr(1, 10), "        12");
    EXPECT_EQ(codec::readMemoBlock(r.data(), txt), 12u);
    codec::writeMemoBlock(r.data(), blob, 0);
    EXPECT_EQ(r.substr(1, 10), "          ");
    EXPECT_EQ(codec::readMemoBlock(r.data(), blob), 0u);
    std::string zeros = record("0000000007");
    EXPECT_EQ(codec::readMemoBlock(zeros.data(), txt), 7u);
    std::string bad = record("   12x    ");
    expectError(DbfError::Kind::Damaged, "NOTE", [&] { codec::readMemoBlock(bad.data(), txt); });
    expectError(DbfError::Kind::Invalid, "NAME",
                [&] { codec::readMemoBlock(r.data(), field("NAME", FieldType::Character, 10)); });
}

TEST(FieldCodec, DeletionFlagIsTheFirstByte) {
    std::string r = record("");
    EXPECT_FALSE(codec::isDeleted(r.data()));
    codec::setDeleted(r.data(), true);
    EXPECT_EQ(r[0], '*');
    EXPECT_TRUE(codec::isDeleted(r.data()));
    codec::setDeleted(r.data(), false);
    EXPECT_EQ(r[0], ' ');
}

} // namespace
