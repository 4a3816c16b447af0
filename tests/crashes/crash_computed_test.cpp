// The computed fields of the crash entry screen, as tables of cases.
#include "crashes/crash_computed.h"

#include <gtest/gtest.h>

using dbf::Decimal;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

} // namespace

TEST(CrashComputed, WeekdayCodesCountFromSunday)
{
    const std::pair<QDate, const char*> cases[] = {
        {d(2024, 3, 3), "SUN"}, {d(2024, 3, 4), "MON"}, {d(2024, 3, 5), "TUE"}, {d(2024, 3, 6), "WED"},
        {d(2024, 3, 7), "THU"}, {d(2024, 3, 8), "FRI"}, {d(2024, 3, 9), "SAT"}, {d(2000, 2, 29), "TUE"},
        {QDate(), ""},
    };
    for (const auto& [date, code] : cases)
        EXPECT_EQ(crashes::weekdayCode(date), QString::fromLatin1(code)) << date.toString().toStdString();
    EXPECT_EQ(crashes::weekdayName(QStringLiteral("SUN")), QStringLiteral("Sunday"));
    EXPECT_EQ(crashes::weekdayName(QStringLiteral("XYZ")), QString());
}

TEST(CrashComputed, AgeInWholeYearsWithTheBirthdayCountingAsReached)
{
    struct Case { QDate birth, crash; std::optional<int> age; };
    const Case cases[] = {
        {d(1994, 1, 31), d(2024, 3, 1), 30},
        {d(1994, 3, 1), d(2024, 3, 1), 30},
        {d(1994, 3, 2), d(2024, 3, 1), 29},
        {d(2000, 2, 29), d(2021, 2, 28), 20},   // born on a leap day
        {d(2000, 2, 29), d(2021, 3, 1), 21},
        {d(2024, 3, 1), d(2024, 3, 1), 0},
        {d(2024, 3, 2), d(2024, 3, 1), std::nullopt},   // born after the crash: the age is kept
        {d(1020, 3, 1), d(2024, 3, 1), std::nullopt},   // 1004 years: does not fit
        {d(1025, 3, 1), d(2024, 3, 1), 999},
        {QDate(), d(2024, 3, 1), std::nullopt},
        {d(1990, 1, 1), QDate(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crashes::ageAt(c.birth, c.crash), c.age)
            << c.birth.toString(Qt::ISODate).toStdString() << " " << c.crash.toString(Qt::ISODate).toStdString();
}

TEST(CrashComputed, FeetToMilesRoundsHalvesAwayFromZeroExactly)
{
    struct Case { const char* feet; const char* miles; }; // "" = not filled
    const Case cases[] = {
        {"2640", "0.5000"},
        {"5280", "1.0000"},
        {"1.32", "0.0003"},          // 0.00025 exactly: a half, rounded up
        {"1.31", "0.0002"},
        {"0", "0.0000"},
        {"5279999.47", "999.9999"},  // the largest distance the miles field holds
        {"5279999.74", ""},          // would be 1000.0000
        {"9999999.99", ""},
        {"-10", ""},
    };
    for (const Case& c : cases) {
        const auto miles = crashes::feetToMiles(*Decimal::parse(c.feet));
        EXPECT_EQ(miles ? QString::fromStdString(miles->toString()) : QString(), QString::fromLatin1(c.miles)) << c.feet;
    }
}

TEST(CrashComputed, MilesToFeet)
{
    struct Case { const char* miles; const char* feet; };
    const Case cases[] = {
        {"0.5", "2640.00"}, {"1", "5280.00"}, {"0.0001", "0.53"}, // 0.528 ft
        {"0.0003", "1.58"}, {"999.9999", "5279999.47"}, {"0", "0.00"}, {"-1", ""},
    };
    for (const Case& c : cases) {
        const auto feet = crashes::milesToFeet(*Decimal::parse(c.miles));
        EXPECT_EQ(feet ? QString::fromStdString(feet->toString()) : QString(), QString::fromLatin1(c.feet)) << c.miles;
    }
}
