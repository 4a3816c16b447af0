// The range rule of the report selections: texts in byte order over the shorter length (a
// typed bound keeps its blanks), dates by the calendar with the empty date lowest.

#include "frame/report_selection.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace frame::test {
namespace {

TEST(RangeRule, TextsCompareOverTheShorterLength)
{
    struct Case {
        const char* value;
        const char* lower;
        const char* upper;
        bool in;
    };
    const Case cases[] = {
        {"ASPHALT", "AS", "AS", true},           // begins with the whole bound: equal to it
        {"AR", "AS", "AS", false},
        {"AT", "AS", "AS", false},
        {"", "    ", "ZZZ", true},               // a blank value at a blank bound
        {"ABC", "    ", "ZZZ", true},
        {"[AB", "    ", "ZZZ", false},           // '[' sorts above 'Z'
        {"_AB", "    ", "ZZZ", false},
        {"\xC3\x89LAN", "    ", "ZZZ", false},    // an accented capital sorts above 'Z'
        {"\xC5\xA0TEFAN", "A", "\xC3\x89", true}, // byte order: 'Š' (0x8A) lies below 'É' (0xC9)
        {"\xC3\x9CBER", "A", "\xC3\x89", false},
        {"ZZZZZZZZZZ12345", "           ", "ZZZZZZZZZZ", true},
        {"ABC", "AB ", "AB ", false},            // a typed bound keeps its blanks
        {"AB", "AB ", "AB ", true},              // over the shorter length, "AB" is "AB"
        {"ABC", "AB", "AB", true},
        {"ABD", "ABC", "ABE", true},
        {"ABF", "ABC", "ABE", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::textInRange(QString::fromUtf8(c.value), QString::fromUtf8(c.lower), QString::fromUtf8(c.upper)), c.in)
            << "'" << c.value << "' in ['" << c.lower << "', '" << c.upper << "']";
    }
}

TEST(RangeRule, DatesCompareByCalendarWithTheEmptyDateLowest)
{
    const QDate none;
    const QDate may(2023, 5, 1);
    const QDate top(9999, 12, 31);
    EXPECT_TRUE(frame::dateInRange(none, none, top));
    EXPECT_TRUE(frame::dateInRange(may, none, top));
    EXPECT_TRUE(frame::dateInRange(none, none, none)) << "an empty upper bound admits the undated only";
    EXPECT_FALSE(frame::dateInRange(may, none, none));
    EXPECT_FALSE(frame::dateInRange(none, QDate(2023, 1, 1), top));
    EXPECT_TRUE(frame::dateInRange(may, may, may));
    EXPECT_FALSE(frame::dateInRange(may, QDate(2023, 5, 2), top));
}

} // namespace
} // namespace frame::test
