// The sign record screen's rules as values: miles and feet, the right-justified sign number,
// the installation's log point, and the refusal of what does not fit the log point fields.

#include "assets/sign_rules.h"

#include <gtest/gtest.h>

namespace assets {
namespace {

dbf::Decimal d(const char* s) { return *dbf::Decimal::parse(s); }

TEST(SignRules, MilesAndFeet)
{
    EXPECT_EQ(*feetFromMiles(d("2")).value, d("10560"));
    EXPECT_EQ(*feetFromMiles(d("0.0001")).value, d("1")); // 0.528 ft rounds to a whole foot
    EXPECT_EQ(*milesFromFeet(d("5280")).value, d("1.0000"));
    EXPECT_EQ(*milesFromFeet(d("1")).value, d("0.0002")); // 0.000189.. rounds half away from zero
    EXPECT_EQ(*feetFromMiles(d("999.9999")).value, d("5279999"));
    // Past the log point's 999.9999 miles: refused, nothing to store.
    const RuleResult tooFar = milesFromFeet(d("5280000"));
    EXPECT_FALSE(tooFar.value);
    EXPECT_TRUE(tooFar.refusal.contains("999.9999"));
}

TEST(SignRules, RightJustifiedSignNumbers)
{
    const QString blanks17(17, QLatin1Char(' '));
    EXPECT_EQ(rightJustified("A12" + blanks17), blanks17 + "A12");
    EXPECT_EQ(rightJustified(blanks17 + "A12"), blanks17 + "A12");
    EXPECT_EQ(rightJustified(QString(20, QLatin1Char(' '))), QString(20, QLatin1Char(' ')));
    EXPECT_EQ(rightJustified(" B 7"), QString(16, QLatin1Char(' ')) + " B 7");
}

TEST(SignRules, TheInstallationLogPointTakesTheNumbersTheTextsStartWith)
{
    struct Case {
        const char* route;
        const char* offset;
        const char* miles;
        const char* feet;
    };
    const Case cases[] = {
        {"5000", "280", "1.0000", "5280"},
        {" 2640 E", "2640ft", "1.0000", "5280"},
        {"N 12", "X", "0.0000", "0"}, // neither starts with a number
        {"1.5", "", "0.0003", "2"},
        {"-5280", "0", "-1.0000", "-5280"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " + " + c.offset);
        QString why;
        const auto got = installationLogPoint(QString::fromLatin1(c.route), QString::fromLatin1(c.offset), &why);
        ASSERT_TRUE(got) << why.toStdString();
        EXPECT_EQ(got->logPoint, d(c.miles));
        EXPECT_EQ(got->feet, d(c.feet));
    }
    QString why;
    EXPECT_FALSE(installationLogPoint("9999999", "99999", &why));
    EXPECT_TRUE(why.contains("Log Point"));
}

} // namespace
} // namespace assets
