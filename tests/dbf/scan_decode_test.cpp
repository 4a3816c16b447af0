// Decoding on the scan paths: text into a reused string, and the quick reading of plain
// numbers, which must give exactly what the general number parser gives.

#include "dbf/codepage.h"
#include "dbf/dbf_error.h"
#include "dbf/decimal.h"
#include "dbf/field_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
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

namespace {

// What readNumber gives for a field's bytes: a value (units and scale), no value, or the kind
// of error it throws.
struct NumberRead {
    bool hasValue = false;
    int64_t units = 0;
    int scale = 0;
    int error = -1; // DbfError::Kind, -1 for none
    bool operator==(const NumberRead&) const = default;
};

NumberRead numberRead(const std::string& record, const FieldDef& f) {
    NumberRead out;
    try {
        if (auto v = codec::readNumber(record.data(), f)) {
            out.hasValue = true;
            out.units = v->units();
            out.scale = v->scale();
        }
    } catch (const DbfError& e) {
        out.error = int(e.kind());
    }
    return out;
}

// The quick reading of plain numbers takes only blanks as padding; the general reading also takes
// NUL bytes, as some programs pad with them. So the same number padded with NULs is read by the
// general path alone, and must read exactly as the blank-padded one does: awkward numbers of every
// width (signs, leading zeros, points at either end, more decimals than the field has, 18 to 20
// digits, asterisks, stray characters), made from a fixed seed.
TEST(ScanDecode, QuickAndGeneralNumberReadingsAgreeOnAwkwardNumbers) {
    std::mt19937 rng(20240531);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char stray[] = {'+', '-', '.', '*', ',', 'e', ' ', 'x', '\x80'};
    int compared = 0, quick = 0;
    for (int round = 0; round < 40000; ++round) {
        const int width = 1 + pick(20);
        const int decimals = width == 1 ? 0 : pick(std::min(width - 1, 18) + 1);
        std::string s;
        const int sign = pick(5);
        if (sign == 0)
            s += '-';
        else if (sign == 1)
            s += '+';
        const int whole = pick(5) == 0 ? pick(21) : pick(6);
        for (int i = 0; i < whole; ++i)
            s += char('0' + (i == 0 && pick(3) == 0 ? 0 : pick(10)));
        if (pick(2) == 0) {
            s += '.';
            const int frac = pick(4) == 0 ? pick(21) : pick(decimals + 2);
            for (int i = 0; i < frac; ++i)
                s += char('0' + pick(10));
        }
        if (pick(8) == 0 && !s.empty())
            s[size_t(pick(int(s.size())))] = stray[pick(int(sizeof stray))];
        if (pick(30) == 0)
            s = std::string(size_t(pick(width + 1)), '*');
        if (int(s.size()) >= width)
            continue; // no room for padding
        const int lead = pick(3) == 0 ? 0 : width - int(s.size()) - pick(width - int(s.size()) + 1);
        const int trail = width - int(s.size()) - lead;
        const FieldDef f = numberField(width, decimals, pick(4) == 0 ? FieldType::Float : FieldType::Numeric);
        const auto stored = [&](char pad) {
            return ' ' + std::string(size_t(lead), pad) + s + std::string(size_t(trail), pad) + ' ';
        };
        const std::string blanks = stored(' '), nuls = stored('\0');
        SCOPED_TRACE("N(" + std::to_string(width) + "," + std::to_string(decimals) + ") \"" + blanks.substr(1, size_t(width)) + "\"");
        const NumberRead general = numberRead(nuls, f);
        ASSERT_EQ(numberRead(blanks, f), general);
        ++compared;
        if (general.hasValue)
            ++quick;
    }
    EXPECT_GT(compared, 20000);
    EXPECT_GT(quick, compared / 4) << "most of the numbers made should be numbers";
}

// Eight digits are checked a word at a time: a byte just outside '0'..'9' at any place, or a
// digit with its top bit set, is damage, not a date; zeros and blanks are the empty date.
TEST(ScanDecode, ADateWithOneByteOutsideTheDigitsIsDamage) {
    const FieldDef f = numberField(8, 0, FieldType::Date);
    const std::string good = "20240229";
    for (int at = 0; at < 8; ++at) {
        for (char c : {'/', ':', 'a', '\xB0', '\xB9', '\x10', '\x3F'}) {
            std::string r = ' ' + good + ' ';
            r[size_t(1 + at)] = c;
            EXPECT_THROW(codec::readDate(r.data(), f), DbfError) << "byte " << int(static_cast<unsigned char>(c)) << " at " << at;
        }
        std::string mixed = " 00000000 ";
        mixed[size_t(1 + at)] = at % 2 ? ' ' : '\0';
        EXPECT_TRUE(codec::readDate(mixed.data(), f).isNull()) << "blank at " << at;
    }
    const std::pair<const char*, QDate> days[] = {{"00010101", QDate(1, 1, 1)},     {"99991231", QDate(9999, 12, 31)},
                                                  {"19000228", QDate(1900, 2, 28)}, {"20000229", QDate(2000, 2, 29)},
                                                  {"20231231", QDate(2023, 12, 31)}, {"20240101", QDate(2024, 1, 1)}};
    for (const auto& [bytes, day] : days) {
        std::string r = std::string(" ") + bytes + " ";
        EXPECT_EQ(codec::readDate(r.data(), f), day) << bytes;
    }
}

} // namespace
