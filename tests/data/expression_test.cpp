// The restricted expression language of filters and order keys: what it computes, how it
// compares texts with exact comparison off and on, and what it refuses.

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/globals.h"
#include "data/workspace.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::DataError;
using data::Expression;
using data::Value;
using namespace testdata;

namespace {

class ExpressionTest : public TableFixture {
protected:
    void SetUp() override
    {
        ws.openPath(QStringLiteral("roads"), createRoads());
        data::Cursor& c = ws.cursor(QStringLiteral("roads"));
        fillNames(c, {QStringLiteral("Oak Street"), QStringLiteral("Elm")});
        c.goTop();
        c.setValue(QStringLiteral("len"), num(1250, 2));
        c.setValue(QStringLiteral("built"), date(1998, 7, 4));
        globals.set(QStringLiteral("cfi"), text("DATA\\"));
        globals.set(QStringLiteral("lenb"), num(10));
    }

    data::EvalContext context(bool exact = false)
    {
        data::EvalContext c = ws.context(QStringLiteral("roads"));
        c.exact = exact;
        return c;
    }
    Value eval(const QString& e, bool exact = false) { return Expression::parse(e)->evaluate(context(exact)); }

    data::Globals globals;
    data::Workspace ws{globals};
};

TEST_F(ExpressionTest, ComputesLiteralsOperatorsAndFunctions)
{
    struct Case { const char* expression; Value expected; };
    const Case cases[] = {
        // numbers are exact decimals
        {"1 + 2 * 3", num(7)},
        {"(1 + 2) * 3", num(9)},
        {"10 / 4", num(25, 1)},
        {"0.1 + 0.2 = 0.3", Value::logical(true)},
        {"7 % 3", num(1)},
        {"-7 % 3", num(2)},
        {"2 ^ 10", num(1024)},
        {"2 ** 3", num(8)},
        {"-(2 + 3)", num(-5)},
        {"ROUND(2.345, 2)", num(235, 2)},
        {"ROUND(-2.345, 2)", num(-235, 2)},
        {"ROUND(1250, -2)", num(1300)},
        {"INT(-3.7)", num(-3)},
        {"ABS(-2.5)", num(25, 1)},
        {"MAX(3, 9, 4)", num(9)},
        {"MIN(3, 9, 4)", num(3)},
        {"VAL(' 12.5abc')", num(125, 1)},
        {"VAL('x')", num(0)},
        // texts
        {"'ab' + \"cd\" + [ef]", text("abcdef")},
        {"'ab  ' - 'cd'", text("abcd  ")},
        {"UPPER('aBc') + LOWER('XyZ')", text("ABCxyz")},
        {"SUBSTR('abcdef', 2, 3)", text("bcd")},
        {"SUBSTR('abcdef', 5)", text("ef")},
        {"SUBSTR('abc', 9)", text("")},
        {"LEFT('abc', 2) + RIGHT('abc', 2)", text("abbc")},
        {"LEN('abc  ')", num(5)},
        {"AT('c', 'abcabc', 2)", num(6)},
        {"AT('z', 'abc')", num(0)},
        {"ALLTRIM('  a b  ') + '|' + TRIM(' a  ') + '|' + LTRIM('  a ')", text("a b| a|a ")},
        {"ALLT('  a  ')", text("a")},
        {"PADL('7', 3, '0') + PADR('ab', 4) + '|'", text("007ab  |")},
        {"REPLICATE('ab', 3) + SPACE(2) + '|'", text("ababab  |")},
        {"STR(3.14159, 6, 2)", text("  3.14")},
        {"STR(42)", text("        42")},
        {"STR(123456, 3)", text("***")},
        {"TRANSFORM(1234.5, '9,999.99')", text("1,234.50")},
        {"TRANSFORM('abc', '@!')", text("ABC")},
        {"'bc' $ 'abcd'", Value::logical(true)},
        {"'x' $ 'abcd'", Value::logical(false)},
        // dates
        {"{^2024-03-01} - 1", date(2024, 2, 29)},
        {"{^2024-03-01} - {^2024-01-01}", num(60)},
        {"{03/01/2024} + 30", date(2024, 3, 31)},
        {"DTOS({^2024-03-01})", text("20240301")},
        {"DTOC({^2024-03-01})", text("03/01/2024")},
        {"CTOD('12/31/99')", date(1999, 12, 31)},
        {"CTOD('02/30/2024')", Value::date(QDate())},
        {"YEAR({^2024-03-01}) + MONTH({^2024-03-01}) + DAY({^2024-03-01})", num(2028)},
        {"DOW({^2024-03-03})", num(1)},
        {"CDOW({^2024-03-04})", text("Monday")},
        {"EMPTY({})", Value::logical(true)},
        {"DATE(2024, 2, 29)", date(2024, 2, 29)},
        // logic
        {".T. AND .F.", Value::logical(false)},
        {".T. .AND. NOT .F.", Value::logical(true)},
        {"!.T. OR .F.", Value::logical(false)},
        {".f. .or. .y.", Value::logical(true)},
        {"NOT 1 = 2", Value::logical(true)},
        {"1 < 2 AND 2 <= 2 AND 3 > 2 AND 3 >= 3 AND 1 # 2 AND 1 != 2", Value::logical(true)},
        {"IIF(1 > 2, 'a', 'b')", text("b")},
        {"BETWEEN(5, 1, 10) AND INLIST('b', 'a', 'b')", Value::logical(true)},
        {"INLIST(3, 1, 2)", Value::logical(false)},
        {"NVL(.T., .F.)", Value::logical(true)},
        // only what the left side decides is evaluated
        {".F. AND nosuch = 1", Value::logical(false)},
        {".T. OR nosuch", Value::logical(true)},
        // fields and variables
        {"name", text("Oak Street          ")},
        {"TRIM(roads.name) + '/' + roads->route", text("Oak Street/R1    ")},
        {"len * 2", num(2500, 2)},
        {"built", date(1998, 7, 4)},
        {"YEAR(built) < 2000 AND len > lenb", Value::logical(true)},
        {"m.cfi + cfi", text("DATA\\DATA\\")},
        {"RECNO()", num(1)},
        {"DELETED()", Value::logical(false)},
        {"UPPER(name) = 'OAK'", Value::logical(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            EXPECT_EQ(eval(QString::fromUtf8(c.expression)), c.expected);
        } catch (const DataError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ExpressionTest, TextsCompareOverTheRightHandLengthUnlessExactIsOn)
{
    struct Case { const char* expression; bool off; bool on; };
    const Case cases[] = {
        {"'ABCD' = 'AB'", true, false},
        {"'AB' = 'ABCD'", false, false},
        {"'AB' = 'AB  '", true, true},
        {"'AB  ' = 'AB'", true, true},
        {"'ABC' = ''", true, false},
        {"'' = 'ABC'", false, false},
        {"'ABCD' <> 'AB'", false, true},
        {"'ABD' > 'AB'", false, true},
        {"'AB' < 'ABD'", true, true},
        {"'ABCD' == 'AB'", false, false},  // == compares whole texts either way
        {"'AB' == 'AB  '", false, false},
        {"'AB' == 'AB'", true, true},
        {"'a' > 'B'", true, true},         // byte order: capitals before lower case
        {"'9' < 'A'", true, true},         // digits before capitals
        {"'ab' = 'AB'", false, false},     // value tests keep case
        {"name = 'Oak'", true, false},     // a field padded to its width
        {"name = 'Oak Street'", true, true},
        {"BETWEEN('MAPLE', 'MA', 'MAP')", true, false},
    };
    for (const Case& c : cases) {
        const QString e = QString::fromUtf8(c.expression);
        EXPECT_EQ(eval(e, false), Value::logical(c.off)) << c.expression << " with exact off";
        EXPECT_EQ(eval(e, true), Value::logical(c.on)) << c.expression << " with exact on";
    }
    EXPECT_LT(data::compareValues(text("AB"), text("ABD"), true), 0);
    EXPECT_EQ(data::compareValues(text("ABD"), text("AB"), false), 0);
    EXPECT_THROW(data::compareValues(text("1"), num(1), false), DataError);
}

TEST_F(ExpressionTest, MalformedExpressionsAreRefusedWithTheirPlace)
{
    struct Case { const char* expression; const char* says; };
    const Case cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"1 +", "position 4"},
        {"(1 + 2", "')' is missing"},
        {"1 + 2)", "unexpected ')'"},
        {"name = ", "ends too early"},
        {"'unclosed", "no closing '"},
        {"[unclosed", "no closing ]"},
        {"{^2024-13-01}", "not a date"},
        {"{^2024-02-30}", "not a date"},
        {"{^2024-01-01", "no closing }"},
        {"FOO(1)", "'FOO' is not a function"},
        {"RUN('rm -rf /')", "'RUN' is not a function"},
        {"roads.name(1)", "is not a function"},
        {"UPPER()", "UPPER() does not take 0"},
        {"UPPER('a', 'b')", "UPPER() does not take 2"},
        {"SUBSTR('a')", "SUBSTR() does not take 1"},
        {"1 2", "unexpected '2'"},
        {"name; DELETE ALL", "';' is not part of the language"},
        {"&macro", "'&' is not part of the language"},
        {"SET FILTER TO", "unexpected"},
        {"12abc", "a number runs into a name"},
        {"a . b", "unexpected '.'"},
        {"99999999999999999999", "too large"},
    };
    for (const Case& c : cases) {
        try {
            Expression::parse(QString::fromUtf8(c.expression));
            ADD_FAILURE() << "accepted: " << c.expression;
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), DataError::Kind::Syntax) << c.expression;
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << c.expression << " -> " << what;
            EXPECT_NE(what.find("is not valid"), std::string::npos) << what;
        }
    }
}

TEST_F(ExpressionTest, EvaluationErrorsNameWhatFailed)
{
    struct Case { const char* expression; DataError::Kind kind; const char* says; };
    const Case cases[] = {
        {"nosuch = 1", DataError::Kind::UnknownName, "nosuch"},
        {"other.name", DataError::Kind::UnknownName, "other"},
        {"roads.nosuch", DataError::Kind::UnknownName, "roads.nosuch"},
        {"m.name", DataError::Kind::UnknownName, "name"},
        {"1 + 'a'", DataError::Kind::TypeMismatch, "text"},
        {"name > 1", DataError::Kind::TypeMismatch, "number"},
        {"NOT 1", DataError::Kind::TypeMismatch, "NOT"},
        {"1 AND .T.", DataError::Kind::TypeMismatch, "logical"},
        {"UPPER(1)", DataError::Kind::TypeMismatch, "UPPER"},
        {"IIF(1, 2, 3)", DataError::Kind::TypeMismatch, "IIF"},
        {"DATE(2023, 2, 29)", DataError::Kind::DoesNotFit, "calendar"},
    };
    for (const Case& c : cases) {
        try {
            eval(QString::fromUtf8(c.expression));
            ADD_FAILURE() << "evaluated: " << c.expression;
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.expression << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.expression << " -> " << e.what();
        }
    }
}

// A stored filter written to hurt: text that would take gigabytes, or nesting that would
// exhaust the stack, is refused as an error of the expression (never an allocation failure or
// a crash), and what stays within the limits still works.
TEST_F(ExpressionTest, TextBuildingAndNestingHaveLimits)
{
    const char* const tooLong[] = {
        "PADL('x', 999999999)", "PADR('x', 999999999)", "PADC('x', 999999999)", "SPACE(999999999)",
        "REPLICATE('ab', 999999999)", "REPLICATE(REPLICATE('x', 1000000), 1000000)",
        "LEN(REPLICATE(SPACE(1000000), 1000000)) > 0", "SPACE(600000) + SPACE(600000)", "SPACE(600000) - SPACE(600000)",
        "PADL(name, 9223372036854775807)",
    };
    for (const char* e : tooLong) {
        try {
            eval(QString::fromLatin1(e));
            ADD_FAILURE() << "evaluated: " << e;
        } catch (const DataError& err) {
            EXPECT_EQ(err.kind(), DataError::Kind::DoesNotFit) << e << " -> " << err.what();
        }
    }
    EXPECT_EQ(eval(QStringLiteral("LEN(SPACE(1048576))")), Value::number(int64_t(1048576))) << "the limit itself";
    EXPECT_EQ(eval(QStringLiteral("LEN(PADC('x', 1000))")), Value::number(int64_t(1000)));

    auto nested = [](const QString& open, const QString& inner, const QString& close, int n) {
        return open.repeated(n) + inner + close.repeated(n);
    };
    const QString tooDeep[] = {
        nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 20000),
        nested(QStringLiteral("NOT "), QStringLiteral(".T."), QString(), 80000),
        nested(QStringLiteral("-"), QStringLiteral("1"), QString(), 50000),
        nested(QStringLiteral("ABS("), QStringLiteral("1"), QStringLiteral(")"), 20000),
        QStringLiteral("1") + QStringLiteral(" + 1").repeated(30000),
        QStringLiteral(".T.") + QStringLiteral(" AND .T.").repeated(30000),
    };
    for (const QString& e : tooDeep) {
        try {
            Expression::parse(e);
            ADD_FAILURE() << "parsed: " << e.left(40);
        } catch (const DataError& err) {
            EXPECT_EQ(err.kind(), DataError::Kind::Syntax) << e.left(40);
            EXPECT_NE(std::string(err.what()).find("nested"), std::string::npos) << err.what();
        }
    }
    EXPECT_EQ(eval(nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 150)), Value::number(int64_t(1)));
    EXPECT_EQ(eval(QStringLiteral("0") + QStringLiteral(" + 1").repeated(150)), Value::number(int64_t(150)));
}

TEST_F(ExpressionTest, ListsTheNamesItReads)
{
    auto e = Expression::parse(QStringLiteral("UPPER(name) + roads.route + m.cfi + name = 'x' AND 1 < lenb"));
    EXPECT_EQ(e->names(), (QStringList{"name", "roads.route", "m.cfi", "lenb"}));
    EXPECT_EQ(e->text(), QStringLiteral("UPPER(name) + roads.route + m.cfi + name = 'x' AND 1 < lenb"));
    EXPECT_TRUE(Expression::parse(QStringLiteral("1 + 2"))->names().isEmpty());
}

TEST_F(ExpressionTest, PlainNamesPreferTheFieldToAVariable)
{
    globals.set(QStringLiteral("name"), text("the variable"));
    EXPECT_EQ(eval(QStringLiteral("TRIM(name)")), text("Oak Street"));
    EXPECT_EQ(eval(QStringLiteral("m.name")), text("the variable"));
    data::EvalContext noCursor;
    noCursor.globals = &globals;
    EXPECT_EQ(Expression::parse(QStringLiteral("name"))->evaluate(noCursor), text("the variable"));
}

} // namespace
