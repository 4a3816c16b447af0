// The browse dialogs' condition: literals that hold exactly their value whatever it holds,
// and one comparison per bound that left its default.

#include "forms/browse_condition.h"

#include "data/expression.h"
#include "data/globals.h"
#include "data/value.h"

#include <gtest/gtest.h>

#include <functional>

namespace forms {
namespace {

data::Value evaluate(const QString& text)
{
    data::EvalContext none;
    return data::Expression::parse(text)->evaluate(none);
}

TEST(BrowseLiteral, EveryValueParsesBackToItself)
{
    const QString values[] = {
        QString(),
        QStringLiteral("O'NEIL RD"),
        QStringLiteral("THE \"LONG\" RD"),
        QStringLiteral("[BRACKET] RD"),
        QStringLiteral("A'B\"C]D[E"),        // every delimiter at once
        QStringLiteral("'\"]'\"]"),
        QStringLiteral("C:\\ROADS\\"),        // backslashes are plain characters
        QStringLiteral("  LEADING AND TRAILING  "),
        QString(32, QLatin1Char(' ')),
        QStringLiteral("AND OR NOT ) ( + ' = >="),
    };
    for (const QString& v : values) {
        const data::Value back = evaluate(textLiteral(v));
        ASSERT_EQ(back.type(), data::Value::Type::Text) << v.toStdString();
        EXPECT_EQ(back.asText(), v) << textLiteral(v).toStdString();
    }
    // A value with one kind of quote is still one literal.
    EXPECT_EQ(textLiteral(QStringLiteral("O'NEIL")), QStringLiteral("\"O'NEIL\""));
}

TEST(BrowseLiteral, DatesAreYearMonthDayAndTheEmptyDateParses)
{
    EXPECT_EQ(dateLiteral(QDate(2015, 3, 2)), QStringLiteral("{^2015-03-02}"));
    EXPECT_EQ(evaluate(dateLiteral(QDate(2015, 3, 2))).asDate(), QDate(2015, 3, 2));
    EXPECT_EQ(evaluate(dateLiteral(QDate(987, 12, 31))).asDate(), QDate(987, 12, 31));
    const data::Value empty = evaluate(dateLiteral(QDate()));
    ASSERT_EQ(empty.type(), data::Value::Type::Date);
    EXPECT_FALSE(empty.asDate().isValid());
}

TEST(BrowseCondition, OnlyBoundsAwayFromTheirDefaultsAddAComparison)
{
    struct Case {
        const char* what;
        std::function<void(BrowseCondition&)> bound;
        QString clause;   // empty: nothing added
    };
    const Case cases[] = {
        {"blank lower", [](BrowseCondition& c) { c.textLower("route", "       ", 7); }, {}},
        {"short blank lower", [](BrowseCondition& c) { c.textLower("route", "", 7); }, {}},
        {"all-Z upper", [](BrowseCondition& c) { c.textUpper("route", "zzzzzzz", 7); }, {}},
        {"short Z upper", [](BrowseCondition& c) { c.textUpper("route", "ZZZ", 7); },
         "UPPER(route) <= 'ZZZ    '"},
        {"short Z upper of a narrower field", [](BrowseCondition& c) { c.textUpper("roadname", "ZZZ", 32, true); }, {}},
        {"lower in capitals, padded", [](BrowseCondition& c) { c.textLower("route", "cr 9", 7); },
         "UPPER(route) >= 'CR 9   '"},
        {"empty lower date", [](BrowseCondition& c) { c.dateLower("indate", QDate()); }, {}},
        {"set lower date", [](BrowseCondition& c) { c.dateLower("indate", QDate(2015, 3, 2)); },
         "indate >= {^2015-03-02}"},
        {"upper date 2099-12-31", [](BrowseCondition& c) { c.dateUpper("inspdue", QDate(2099, 12, 31)); }, {}},
        {"upper date 2099-12-30", [](BrowseCondition& c) { c.dateUpper("inspdue", QDate(2099, 12, 30)); },
         "inspdue <= {^2099-12-30}"},
        {"emptied upper date", [](BrowseCondition& c) { c.dateUpper("inspdue", QDate()); }, "inspdue <= {}"},
    };
    for (const Case& c : cases) {
        BrowseCondition condition(QStringLiteral("length >= 0"));
        c.bound(condition);
        const QString expected = c.clause.isEmpty() ? QStringLiteral("length >= 0")
                                                    : QStringLiteral("length >= 0 AND ") + c.clause;
        EXPECT_EQ(condition.text(), expected) << c.what;
        EXPECT_NO_THROW(data::Expression::parse(condition.text())) << c.what;
    }
}

TEST(BrowseCondition, RangeVariablesStartAtTheirDefaultsAndAreReleased)
{
    data::Globals g;
    g.set(QStringLiteral("broute7"), data::Value::text(QStringLiteral("kept")));
    const std::vector<BrowseRange> ranges = {
        {"Route", "broute7", "eroute7", "route", BrowseRange::Kind::Text, 7},
        {"Date", "bindate7", "eindate7", "indate", BrowseRange::Kind::Date},
        {"Severity", "severeb7", "severee7", "severe", BrowseRange::Kind::Code, 1, 0, QStringLiteral("4")},
    };
    declareRangeVariables(g, ranges);
    EXPECT_EQ(g.text(QStringLiteral("broute7")), QString(7, QLatin1Char(' ')));
    EXPECT_EQ(g.text(QStringLiteral("eroute7")), QStringLiteral("ZZZZZZZ"));
    EXPECT_FALSE(g.date(QStringLiteral("bindate7")).isValid());
    EXPECT_EQ(g.date(QStringLiteral("eindate7")), QDate(2099, 12, 31));
    EXPECT_EQ(g.text(QStringLiteral("severee7")), QStringLiteral("4"));
    BrowseCondition c(QStringLiteral("x >= 0"));
    for (const BrowseRange& r : ranges) c.addRange(r, g);
    EXPECT_EQ(c.text(), QStringLiteral("x >= 0"));

    releaseRangeVariables(g, ranges);
    EXPECT_EQ(g.text(QStringLiteral("broute7")), QStringLiteral("kept"));
    EXPECT_FALSE(g.has(QStringLiteral("eroute7")));
    EXPECT_FALSE(g.has(QStringLiteral("severee7")));
}

} // namespace
} // namespace forms
