// Decoding on the scan paths: text into a reused string, and the quick reading of plain
// numbers, which must give exactly what the general number parser gives.

#include "dbf/codepage.h"
#include "dbf/dbf_error.h"
#include "dbf/decimal.h"
#include "dbf/field_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace dbf;

namespace {

FieldDef numberField(int length, int decimals, FieldType type = FieldType::Numeric) {
    FieldDef f;
    f.name = "AMT";
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    f.offset = 1;
    return f;
}

// What a reader of the field must get: the parser's value, widened to the field's decimals
// where that fits; nullopt for what no number is.
std::optional<Decimal> expectedNumber(const std::string& stored, const FieldDef& f) {
    auto v = Decimal::parse(stored);
    if (v && v->scale() < f.decimals)
        if (auto r = v->rescaled(f.decimals))
            v = r;
    return v;
}

TEST(ScanDecode, PlainNumbersReadAsTheParserReadsThem) {
    struct Case {
        const char* stored;
        int length, decimals;
    };
    const Case cases[] = {
        {"12.50", 8, 2},       {"12", 8, 2},          {"-0.05", 8, 2},       {".5", 8, 2},
        {"-.5", 8, 2},         {"5.", 8, 2},          {"-0", 4, 0},          {"0000012.", 8, 2},
        {"1.25", 6, 1},        {"1.234", 10, 8},      {"7", 1, 0},           {"-80.12345678", 13, 8},
        {"999999999999999999", 18, 0},                {"9999999999999999999", 19, 0},
        {"-999999999999999999", 19, 0},               {"99999999999.9999999", 19, 7},
        {"123456789012345678", 19, 2},                {"1", 20, 18},         {"10", 20, 18},
        {"+5", 4, 0},          {"+1.5", 6, 2},
    };
    for (const Case& c : cases) {
        const FieldDef f = numberField(c.length, c.decimals);
        std::string r(size_t(c.length) + 2, ' ');
        const std::string s = c.stored;
        ASSERT_LE(int(s.size()), c.length);
        r.replace(size_t(1 + c.length) - s.size(), s.size(), s); // right-aligned, as stored
        SCOPED_TRACE(r);
        const auto want = expectedNumber(s, f);
        if (!want) { // past 64 bits: no reader may make a number of it
            EXPECT_THROW(codec::readNumber(r.data(), f), DbfError);
            continue;
        }
        const auto got = codec::readNumber(r.data(), f);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->units(), want->units());
        EXPECT_EQ(got->scale(), want->scale());
    }
}

TEST(ScanDecode, WhatIsNoPlainNumberIsStillDamage) {
    for (const char* bad : {"-", "--5", "1-2", "1.2.3", "..", "-.", "12 3", "1e", "e5", "0x1F", "\x80" "12"}) {
        const FieldDef f = numberField(8, 2);
        std::string r(10, ' ');
        r.replace(1, std::string(bad).size(), bad);
        SCOPED_TRACE(bad);
        try {
            codec::readNumber(r.data(), f);
            ADD_FAILURE() << "read as a number";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::Damaged);
        }
    }
}

TEST(ScanDecode, TextDecodedIntoAReusedStringIsExactAtEveryLength) {
    const CodePage& cp = CodePage::windows1252();
    QString out;
    // Long, short, empty and long again; accented letters where the wide loop and the tail
    // meet, and bytes where 1252 differs from Latin-1.
    const QString texts[] = {QStringLiteral("remarks remarks remarks remarks remarks remarks é"), QStringLiteral("Müller"),
                             QString(), QStringLiteral("Road 00017 Straße €‚ƒ„…†‡ˆ‰Š‹ŒŽ"), QStringLiteral("A")};
    for (const QString& t : texts) {
        const QByteArray stored = cp.encode(t);
        cp.decodeInto(stored.constData(), int(stored.size()), out);
        EXPECT_EQ(out, t);
        EXPECT_EQ(out.size(), t.size());
    }
}

TEST(ScanDecode, ACopyOfTheReusedStringKeepsItsText) {
    const CodePage& cp = CodePage::windows1252();
    QString out;
    const QByteArray first("Main Street"), second("Elm");
    cp.decodeInto(first.constData(), int(first.size()), out);
    const QString kept = out;
    cp.decodeInto(second.constData(), int(second.size()), out);
    EXPECT_EQ(kept, QStringLiteral("Main Street"));
    EXPECT_EQ(out, QStringLiteral("Elm"));

    // The same width, as every record's text of one field has.
    const QByteArray third("Oak");
    const QString elm = out;
    cp.decodeInto(third.constData(), int(third.size()), out);
    EXPECT_EQ(elm, QStringLiteral("Elm"));
    EXPECT_EQ(out, QStringLiteral("Oak"));
}

} // namespace

namespace {

TEST(ScanDecode, StoredDatesReadAsTheCalendarHasThem) {
    FieldDef f;
    f.name = "DAY";
    f.type = FieldType::Date;
    f.length = 8;
    f.offset = 1;
    std::string r(10, ' ');
    // Every day of years around the leap-year rules, and the calendar's ends.
    for (int year : {1, 4, 100, 1582, 1600, 1900, 1999, 2000, 2023, 2024, 2100, 9999}) {
        for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1)) {
            std::snprintf(r.data() + 1, 9, "%04d%02d%02d", d.year(), d.month(), d.day());
            ASSERT_EQ(codec::readDate(r.data(), f), d) << r;
        }
    }
    for (const char* bad : {"20230229", "21000229", "20240230", "20241301", "20240100", "20240431", "00000101"}) {
        std::memcpy(r.data() + 1, bad, 8);
        EXPECT_THROW(codec::readDate(r.data(), f), DbfError) << bad;
    }
    std::memcpy(r.data() + 1, "20240229", 8);
    EXPECT_EQ(codec::readDate(r.data(), f), QDate(2024, 2, 29));
}

} // namespace
