#include "dbf/dbf_error.h"
#include "dbf/decimal.h"

#include <gtest/gtest.h>

#include <limits>

using dbf::Decimal;

namespace {

Decimal D(int64_t units, int scale) { return Decimal::fromUnits(units, scale); }

struct ParseCase {
    const char* text;
    bool ok;
    int64_t units;
    int scale;
};

TEST(Decimal, ParsesPlainDecimalTextAndRefusesAnythingElse) {
    const ParseCase cases[] = {
        {"-12.50", true, -1250, 2},
        {"  3", true, 3, 0},
        {".5", true, 5, 1},
        {"5.", true, 5, 0},
        {"+7 ", true, 7, 0},
        {"-.25", true, -25, 2},
        {"0012", true, 12, 0},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max(), 0},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min(), 0},
        {"0.123456789012345678", true, 123456789012345678, 18},
        {"1e3", false, 0, 0},
        {"", false, 0, 0},
        {"    ", false, 0, 0},
        {"1.2.3", false, 0, 0},
        {"-", false, 0, 0},
        {".", false, 0, 0},
        {"12a", false, 0, 0},
        {"- 5", false, 0, 0},
        {"9223372036854775808", false, 0, 0},
        {"0.1234567890123456789", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Decimal::parse(c.text);
        ASSERT_EQ(d.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(d->units(), c.units);
            EXPECT_EQ(d->scale(), c.scale);
        }
    }
}

TEST(Decimal, ToStringHasExactlyItsScaleInDecimals) {
    EXPECT_EQ(D(-5, 2).toString(), "-0.05");
    EXPECT_EQ(D(0, 2).toString(), "0.00");
    EXPECT_EQ(D(123, 0).toString(), "123");
    EXPECT_EQ(D(1234567, 3).toString(), "1234.567");
    EXPECT_EQ(D(std::numeric_limits<int64_t>::min(), 0).toString(), "-9223372036854775808");
    EXPECT_EQ(D(std::numeric_limits<int64_t>::min(), 18).toString(), "-9.223372036854775808");
}

struct FieldTextCase {
    int64_t units;
    int scale;
    int width;
    int decimals;
    const char* expected; // nullptr: does not fit
};

TEST(Decimal, FieldTextIsRightAlignedRoundedAndNeverAnOverflowMarker) {
    const FieldTextCase cases[] = {
        {1250, 2, 8, 2, "   12.50"},
        {125, 1, 8, 2, "   12.50"},
        {5, 1, 4, 2, "0.50"},
        {5, 1, 3, 2, ".50"},
        {-5, 1, 4, 2, "-.50"},
        {-5, 1, 5, 2, "-0.50"},
        {1005, 3, 6, 2, "  1.01"},
        {-1005, 3, 6, 2, " -1.01"},
        {1004, 3, 6, 2, "  1.00"},
        {99995, 3, 6, 2, "100.00"},
        {99995, 3, 5, 2, nullptr},
        {123456, 0, 5, 0, nullptr},
        {12345, 0, 5, 0, "12345"},
        {-1234, 0, 5, 0, "-1234"},
        {-12345, 0, 5, 0, nullptr},
        {25, 1, 3, 0, "  3"},
        {-25, 1, 3, 0, " -3"},
        {0, 0, 1, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(D(c.units, c.scale).toString() + " as N(" + std::to_string(c.width) + "," + std::to_string(c.decimals) + ")");
        auto text = D(c.units, c.scale).toFieldText(c.width, c.decimals);
        if (!c.expected) {
            EXPECT_FALSE(text.has_value()) << *text;
        } else {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, c.expected);
        }
    }
}

TEST(Decimal, RescalingRoundsHalfAwayFromZeroAndReportsOverflow) {
    EXPECT_EQ(D(25, 1).rescaled(0)->units(), 3);
    EXPECT_EQ(D(-25, 1).rescaled(0)->units(), -3);
    EXPECT_EQ(D(249, 2).rescaled(1)->units(), 25);
    EXPECT_EQ(D(-249, 2).rescaled(0)->units(), -2);
    EXPECT_EQ(D(7, 0).rescaled(3)->units(), 7000);
    EXPECT_FALSE(D(std::numeric_limits<int64_t>::max(), 0).rescaled(1).has_value());
    EXPECT_FALSE(D(1, 0).rescaled(19).has_value());
}

TEST(Decimal, FromDoubleRoundsTheNumberAsWritten) {
    // 2.675 is 2.67499999999999982236431605997495353221893310546875 in binary.
    EXPECT_EQ(Decimal::fromDouble(2.675, 2), D(268, 2));
    EXPECT_EQ(Decimal::fromDouble(-0.125, 2), D(-13, 2));
    EXPECT_EQ(Decimal::fromDouble(0.1, 1).units(), 1);
    EXPECT_EQ(Decimal::fromDouble(1e15, 0).units(), 1000000000000000);
    EXPECT_EQ(Decimal::fromDouble(12.5, 0).units(), 13);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2), dbf::DbfError);
    EXPECT_THROW(Decimal::fromDouble(1e300, 2), dbf::DbfError);
    EXPECT_DOUBLE_EQ(D(-1250, 2).toDouble(), -12.5);
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ(D(1, 1) + D(2, 1), D(3, 1));
    EXPECT_EQ((D(1, 1) + D(2, 1)).toString(), "0.3");
    EXPECT_EQ((D(15, 1) - D(25, 2)).toString(), "1.25");
    EXPECT_EQ((D(15, 1) * D(15, 1)).toString(), "2.25");
    EXPECT_EQ((D(1, 0) / D(3, 0)).toString(), "0.3333");
    EXPECT_EQ((D(2, 0) / D(3, 0)).toString(), "0.6667");
    EXPECT_EQ((D(10, 0) / D(4, 0)).toString(), "2.5000");
    EXPECT_EQ((D(-7, 0) / D(2, 0)).toString(), "-3.5000");
    EXPECT_EQ((D(1, 6) / D(3, 0)).toString(), "0.000000");
    EXPECT_EQ((D(2, 6) / D(3, 0)).toString(), "0.000001");
    EXPECT_EQ((D(1, 0) / D(0, 0)).toString(), "0.0000");
    // A quotient too large for 64 bits is refused rather than wrapped.
    EXPECT_THROW(D(std::numeric_limits<int64_t>::max(), 0) / D(1, 18), dbf::DbfError);
}

TEST(Decimal, ArithmeticOverflowIsReportedNotWrapped) {
    const Decimal big = D(std::numeric_limits<int64_t>::max(), 0);
    EXPECT_THROW(big + D(1, 0), dbf::DbfError);
    EXPECT_THROW(-big - D(2, 0), dbf::DbfError);
    EXPECT_THROW(big * D(2, 0), dbf::DbfError);
    // A product with too many decimals keeps as many as fit.
    EXPECT_EQ((D(123456789, 9) * D(987654321, 9)).scale(), 18);
    EXPECT_EQ((D(1, 18) * D(1, 18)).toString(), "0.000000000000000000");
}

TEST(Decimal, ComparesAcrossScales) {
    EXPECT_EQ(D(150, 2), D(15, 1));
    EXPECT_LT(D(-1, 0), D(5, 1));
    EXPECT_GT(D(1000001, 6), D(1, 0));
    EXPECT_LT(D(std::numeric_limits<int64_t>::max(), 18), D(10, 0));
    EXPECT_GT(D(std::numeric_limits<int64_t>::max(), 0), D(std::numeric_limits<int64_t>::max(), 1));
    EXPECT_EQ(compare(D(0, 0), D(0, 5)), 0);
}

} // namespace
