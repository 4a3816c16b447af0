// How field values print: numbers rounded to the layout's decimals with thousands grouped,
// zero left blank when asked, texts without trailing blanks, dates in the layout's format and
// an empty date as nothing.

#include "report_fixture.h"

#include "report/value_format.h"

#include <QDate>

using namespace reporttest;

namespace {

struct NumberCase {
    const char* value;
    int decimals; // -1: as the value carries them
    bool thousands;
    bool blankWhenZero;
    const char* shown;
};

TEST(ValueFormat, NumbersRoundGroupAndBlank)
{
    const NumberCase cases[] = {
        {"1.256", 2, false, false, "1.26"},
        {"1.254", 2, false, false, "1.25"},
        {"-1.255", 2, false, false, "-1.26"},
        {"2.5", 3, false, false, "2.500"},
        {"12.75", 0, false, false, "13"},
        {"1234567.891", 2, true, false, "1,234,567.89"},
        {"-1234567", -1, true, false, "-1,234,567"},
        {"999", -1, true, false, "999"},
        {"1000", -1, true, false, "1,000"},
        {"0.000", 3, false, true, ""},
        {"0.000", 3, false, false, "0.000"},
        {"0.004", 2, false, true, "0.00"}, // not zero, though it rounds to it
        {"62.500", -1, false, false, "62.500"},
    };
    for (const NumberCase& c : cases) {
        report::ValueFormat f;
        if (c.decimals >= 0)
            f.decimals = c.decimals;
        f.thousands = c.thousands;
        f.blankWhenZero = c.blankWhenZero;
        EXPECT_EQ(report::formatValue(dec(c.value), f), QString::fromLatin1(c.shown)) << c.value << " " << c.decimals;
    }
}

TEST(ValueFormat, TextsDatesAndLogicals)
{
    const report::ValueFormat plain;
    EXPECT_EQ(report::formatValue(txt(QStringLiteral("  Main St    ")), plain), QStringLiteral("  Main St"));
    EXPECT_EQ(report::formatValue(txt(QString()), plain), QString());
    EXPECT_EQ(report::formatValue(data::Value(), plain), QString());
    EXPECT_EQ(report::formatValue(data::Value::date(QDate(2024, 5, 7)), plain), QStringLiteral("05/07/2024"));
    EXPECT_EQ(report::formatValue(data::Value::date(QDate()), plain), QString());
    report::ValueFormat iso;
    iso.dateFormat = QStringLiteral("yyyy-MM-dd");
    EXPECT_EQ(report::formatValue(data::Value::date(QDate(2024, 5, 7)), iso), QStringLiteral("2024-05-07"));
    EXPECT_FALSE(report::formatValue(data::Value::logical(true), plain).isEmpty());
    EXPECT_NE(report::formatValue(data::Value::logical(true), plain), report::formatValue(data::Value::logical(false), plain));
}

} // namespace
