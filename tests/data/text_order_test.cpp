// Texts order as their stored bytes do in the tables' code page (Windows-1252), which is how
// the byte-order rule of queries and sort orders reads, and how other xBase programs' indexes
// over the same tables sort. Unicode code point order differs for the letters and signs that
// Windows-1252 keeps in 0x80-0x9F.

#include "data/cursor.h"
#include "data/expression.h"
#include "data/table_schema.h"
#include "dbf/codepage.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using data::Value;
using namespace testdata;

namespace {

int cmp(const char* a, const char* b, bool exact = true)
{
    return data::compareValues(text(a), text(b), exact);
}

TEST(TextOrder, TextsCompareInTheCodePagesByteOrder)
{
    struct Case { const char* lower; const char* higher; };
    const Case cases[] = {
        {"€uro", "éclair"},    // 0x80 < 0xE9, though U+20AC > U+00E9
        {"Škoda", "Ábel"},     // 0x8A < 0xC1
        {"Œuvre", "Øre"},      // 0x8C < 0xD8
        {"Ÿ", "ÿ"},            // 0x9F < 0xFF
        {"a–b", "aéb"},        // en dash 0x96 < 0xE9, though U+2013 > U+00E9
        {"Zeta", "Šeta"},      // 'Z' 0x5A < 0x8A
        {"ABC", "abc"},        // capitals before lower case
        {"9", "A"},            // digits before capitals
        {"žaba", "ßa"},        // 0x9E < 0xDF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        EXPECT_LT(cmp(c.lower, c.higher), 0);
        EXPECT_GT(cmp(c.higher, c.lower), 0);
        EXPECT_LT(cmp(c.lower, c.higher, false), 0) << "the same over the right-hand length";
    }
    EXPECT_EQ(cmp("Šk", "Šk  "), 0) << "trailing blanks still do not decide";
    EXPECT_EQ(cmp("Škoda", "Šk", false), 0) << "a text that begins with the whole bound equals it";
    EXPECT_GT(cmp("日本", "ÿ"), 0) << "what the code page cannot hold sorts after every byte";

    // Wherever in a long key the first difference lies.
    for (int at = 0; at < 10; ++at) {
        QString lo(11, QLatin1Char('k')), hi = lo;
        lo[at] = QChar(0x20AC); // 0x80
        hi[at] = QChar(0x00E9); // 0xE9
        hi[10] = QLatin1Char('a'); // a later difference the other way round does not count
        ASSERT_LT(data::compareValues(Value::text(lo), Value::text(hi), true), 0) << at;
        ASSERT_GT(data::compareValues(Value::text(hi), Value::text(lo), true), 0) << at;
    }

    // Every character the code page holds sorts at its byte's place.
    const dbf::CodePage& cp = dbf::CodePage::windows1252();
    for (int b = 1; b < 256; ++b) {
        const char lo = char(b - 1), hi = char(b);
        const Value a = Value::text(cp.decode(&lo, 1)), z = Value::text(cp.decode(&hi, 1));
        ASSERT_LT(data::compareValues(a, z, true), 0) << "bytes " << b - 1 << " and " << b;
    }
}

Value eval(const QString& expression)
{
    return data::Expression::parse(expression)->evaluate(data::EvalContext{});
}

// Order keys such as UPPER(roadname) keep the field's width and stay in the code page.
TEST(TextOrder, UpperAndLowerCaseKeepOneCharacterForOneWithinTheCodePage)
{
    EXPECT_EQ(eval(QStringLiteral("UPPER('straße µ ÿ šœž àéñ abc')")).asText(), QStringLiteral("STRAßE µ Ÿ ŠŒŽ ÀÉÑ ABC"));
    EXPECT_EQ(eval(QStringLiteral("LOWER('STRAßE µ Ÿ ŠŒŽ ÀÉÑ ABC')")).asText(), QStringLiteral("straße µ ÿ šœž àéñ abc"));
    EXPECT_EQ(eval(QStringLiteral("LEN(UPPER('Großweg'))")), num(7));
    EXPECT_EQ(eval(QStringLiteral("TRANSFORM('großweg', '@!')")).asText(), QStringLiteral("GROßWEG"));
}

class TextOrderCursor : public TableFixture {};

TEST_F(TextOrderCursor, AnOrderOnATextKeySortsByByteOrder)
{
    data::TableSchema schema;
    schema.orders = {{QStringLiteral("name"), QStringLiteral("name"), false, {}}};
    data::Cursor c(QStringLiteral("roads"), createRoads(), &schema);
    fillNames(c, {QStringLiteral("Éva"), QStringLiteral("Šubic"), QStringLiteral("Zagreb"), QStringLiteral("€ road"),
                  QStringLiteral("Ábrahám")});
    c.setOrder(QStringLiteral("name"));
    EXPECT_EQ(namesInView(c),
              (QStringList{"Zagreb", "€ road", "Šubic", "Ábrahám", "Éva"}));
    EXPECT_TRUE(c.seek(text("Šu")));
    EXPECT_EQ(c.value(QStringLiteral("name")).asText().trimmed(), QStringLiteral("Šubic"));
}

} // namespace
