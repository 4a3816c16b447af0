// Reading a chart text into a chart's data sheet: headings, values, and the forms a text from
// elsewhere may take (bare line feeds, short lines, cells that are not numbers).
#include "report/chart_data.h"

#include <gtest/gtest.h>

namespace {

using report::ChartData;

// The first cell of the heading line sits above the row names and is dropped, so " \tSU\tMO" gives
// two columns, not three.
TEST(ChartData, ReadsTheHeadingLineAndOneRowPerDataLine)
{
    struct Case {
        const char* name;
        const char* text;
        QStringList columns;
        QStringList rows;
        std::vector<std::vector<double>> values;
    };
    // Values are held by row and then column, and each row comes out as wide as the heading. In
    // the short-line case "X\t7" becomes 7, 0, 0, and "many" reads as 0 while 2 and 3 keep their
    // own columns.
    const Case cases[] = {
        {"crlf", " \tSU\tMO\r\nMAIN ST   \t3\t0\r\n", {"SU", "MO"}, {"MAIN ST"}, {{3, 0}}},
        {"bare line feeds, no last line end", " \tA\tB\nX\t1\t2\nY\t4\t5", {"A", "B"}, {"X", "Y"}, {{1, 2}, {4, 5}}},
        {"short line and a word", " \tA\tB\tC\r\nX\t7\r\nY\tmany\t2\t3\r\n", {"A", "B", "C"}, {"X", "Y"},
         {{7, 0, 0}, {0, 2, 3}}},
        {"key blanks run together", " \tCount\r\nSR 7   -MAIN ST      \t2\r\n", {"Count"}, {"SR 7 -MAIN ST"}, {{2}}},
        {"heading alone", " \tSummary-Top 10 Crash Count\r\n", {"Summary-Top 10 Crash Count"}, {}, {}},
        {"nothing", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const ChartData d = ChartData::fromText(QString::fromLatin1(c.text));
        EXPECT_EQ(d.columns, c.columns) << c.name;
        EXPECT_EQ(d.rows, c.rows) << c.name;
        EXPECT_EQ(d.values, c.values) << c.name;
        // Emptiness goes by the rows: the heading-alone case has a column yet counts as empty.
        EXPECT_EQ(d.isEmpty(), c.rows.isEmpty()) << c.name;
    }
}

TEST(ChartData, TransposedSwapsRowsAndColumns)
{
    // Row B has no value for TU; its filled-in 0 must turn up again as the last value of TU's row,
    // 3, 0, once transposed.
    const ChartData d = ChartData::fromTable({"SU", "MO", "TU"}, {"A", "B"}, {{1, 2, 3}, {4, 5}});
    EXPECT_EQ(d.values[1], (std::vector<double>{4, 5, 0})) << "a short row is filled with 0";
    const ChartData t = d.transposed();
    EXPECT_EQ(t.columns, (QStringList{"A", "B"}));
    EXPECT_EQ(t.rows, (QStringList{"SU", "MO", "TU"}));
    EXPECT_EQ(t.values, (std::vector<std::vector<double>>{{1, 4}, {2, 5}, {3, 0}}));
}

} // namespace
