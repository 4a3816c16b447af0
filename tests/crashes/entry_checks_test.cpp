// What the crash entry screen refuses as typed, and the message it gives.
#include "crashes/entry_checks.h"

#include "crashes/crash_fields.h"

#include <gtest/gtest.h>

namespace {

const crashes::CrashField& field(const char* name) { return *crashes::findCrashField(QString::fromLatin1(name)); }

} // namespace

TEST(EntryChecks, NumbersThatDoNotFitAreRefusedWithTheirLimit)
{
    struct Case { const char* field; const char* typed; const char* stored; const char* message; };
    const Case cases[] = {
        {"age_a", "999", "999", ""},
        {"age_a", "1000", "", "Age-A: 1000 is too large; the largest value is 999"},
        {"age_b", "1500", "", "Age-B: 1500 is too large; the largest value is 999"},
        {"age_b", "-1", "", "Age-B: -1 cannot be negative"},
        {"age_a", "12.5", "", "Age-A: 12.5 must be a whole number"},
        {"age_a", "abc", "", "Age-A: \"abc\" is not a number"},
        {"age_a", "  ", "", ""},                                  // blank: zero
        {"distmiles", "999.9999", "999.9999", ""},
        {"distmiles", "1000", "", "Dist. In Miles: 1000 is too large; the largest value is 999.9999"},
        {"distmiles", "0.12345", "", "Dist. In Miles: 0.12345 has more than 4 decimals"},
        {"distfeet", "9999999.99", "9999999.99", ""},
        {"distfeet", "10000000", "", "Dist. In Feet: 10000000 is too large; the largest value is 9999999.99"},
        {"distfeet", "2640.000", "2640.00", ""},                  // trailing zeros are harmless
        {"veped", "100", "", "# Units: 100 is too large; the largest value is 99"},
        {"hpreccnt", "1000", "", "Form Number: 1000 is too large; the largest value is 999"},
        {"duitr_a", ".125", "0.125", ""},
        {"duitr_a", "1.000", "", "Alcohol Test Results: 1.000 is too large; the largest value is 0.999"},
        {"longitude", "-84.51234567", "-84.51234567", ""},
        {"latitude", "123456789012", "", "Latitude: 123456789012 is too large; the largest value is 99999999999.99999999"},
    };
    for (const Case& c : cases) {
        const crashes::NumberEntry e = crashes::checkNumberEntry(field(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(e.error, QString::fromLatin1(c.message)) << c.field << " " << c.typed;
        EXPECT_EQ(e.value ? QString::fromStdString(e.value->toString()) : QString(), QString::fromLatin1(c.stored))
            << c.field << " " << c.typed;
    }
}

TEST(EntryChecks, DatesMustExistOrBeBlank)
{
    const auto ok = crashes::checkDateEntry(field("oh1date"), QStringLiteral("03/01/2024"));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.value, QDate(2024, 3, 1));
    const auto blank = crashes::checkDateEntry(field("oh1date"), QStringLiteral("  /  /    "));
    EXPECT_TRUE(blank.ok());
    EXPECT_TRUE(blank.value.isNull());
    const auto bad = crashes::checkDateEntry(field("dob_a"), QStringLiteral("02/30/2024"));
    EXPECT_EQ(bad.error, QStringLiteral("DOB-A: 02/30/2024 is not a valid date (MM/DD/YYYY)"));
    EXPECT_FALSE(crashes::checkDateEntry(field("dob_a"), QStringLiteral("13/01/2024")).ok());
}

TEST(EntryChecks, AlcoholResultsShowWithoutTheLeadingZero)
{
    EXPECT_EQ(crashes::numberText(field("duitr_a"), *dbf::Decimal::parse("0.08")), QStringLiteral(".080"));
    EXPECT_EQ(crashes::numberText(field("distfeet"), *dbf::Decimal::parse("2640")), QStringLiteral("2640.00"));
}

TEST(EntryChecks, TimesAreHoursAndMinutesOfTheDay)
{
    for (const char* ok : {"0000", "0300", "1735", "2359", "", "    "})
        EXPECT_EQ(crashes::checkTimeEntry(field("oh1time"), QString::fromLatin1(ok)), QString()) << ok;
    for (const char* bad : {"2400", "1260", "930", "12:30", "7"})
        EXPECT_EQ(crashes::checkTimeEntry(field("oh1time"), QString::fromLatin1(bad)),
                  QStringLiteral("Time: %1 is not a time of day (HHMM on a 24-hour clock, such as 0300)")
                      .arg(QString::fromLatin1(bad)))
            << bad;
}
