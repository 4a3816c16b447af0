// The chart records of a graph run: the chart text of each graph type byte for byte (heading
// line, CR LF after every line, tabs between cells, keys at their full width), over groups
// counted from the crash table and over a summary table written by hand where it shows a case
// the counting cannot make (control characters in a key, more than ten groups with a tie at
// the tenth place).
#include "crash_reporting_fixture.h"

#include "crashes/crash_chart_records.h"
#include "crashes/crash_summary.h"

#include "data/cursor.h"
#include "data/workspace.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

namespace crashes::test {
namespace {

const QByteArray kDayHeading = " \tSU\tMO\tTU\tWE\tTH\tFR\tSA\r\n";
const QByteArray kTimeHeading = " \t0000-0300\t0301-0600\t0601-0900\t0901-1200\t1201-1500\t1501-1800\t1801-2400\r\n";
const QByteArray kTopTenHeading = " \tSummary-Top 10 Crash Count\r\n";

QByteArray key(const QByteArray& text)
{
    return text + QByteArray(40 - text.size(), ' ');
}
// A report-number key: the number at 14 characters and the crash date.
QByteArray reportKey(const char* number, const char* date)
{
    QByteArray k(number);
    k.append(QByteArray(14 - k.size(), ' '));
    k.append(date);
    return key(k);
}

struct Chart {
    QByteArray sortby;
    QByteArray text;
    bool operator==(const Chart&) const = default;
};
void PrintTo(const Chart& c, std::ostream* os)
{
    *os << "{" << QString::fromLatin1(c.sortby).toStdString() << "|"
        << QString::fromLatin1(c.text).replace("\t", "<TAB>").replace("\r\n", "<CRLF>").toStdString() << "}";
}

class CrashChartRecordsTest : public CrashReportingFixture {
protected:
    // The chart table as it was written: each record's key and memo, as bytes.
    std::vector<Chart> charted(const QString& graphType, const QString& order)
    {
        data::Cursor& work = select(order);
        data::Cursor& report = writeSummary(work, order, summarySchema().fields, *tables_);
        return read(writeCrashCharts(report, graphType, *tables_));
    }
    static std::vector<Chart> read(data::Cursor& graph)
    {
        EXPECT_EQ(graph.alias(), kChartAlias);
        std::vector<Chart> out;
        dbf::TableFile& file = graph.file();
        EXPECT_EQ(file.fields().size(), 2u);
        EXPECT_EQ(file.fields()[1].type, dbf::FieldType::Memo);
        for (uint32_t r = 1; r <= file.recordCount(); ++r) {
            const QByteArray record = file.readRecord(r);
            const dbf::FieldDef& sortby = file.fields()[0];
            const dbf::FieldDef& memo = file.fields()[1];
            out.push_back({record.mid(sortby.offset, sortby.length),
                           file.readMemo(dbf::codec::readMemoBlock(record.constData(), memo))});
        }
        return out;
    }

    // A summary table in the order the counting would have sorted it.
    struct Row {
        QByteArray sortby;
        int acount = 0;
        std::vector<std::pair<const char*, int>> counts;
    };
    data::Cursor& summaryOf(const std::vector<Row>& rows)
    {
        tables_ = std::make_unique<CrashWorkTables>(workspace(), folder());
        const QString path = tables_->reserve(kSummaryReportAlias).path();
        dbf::TableFile::create(path.toStdString(), summarySchema().fields);
        data::Cursor& report = tables_->open(kSummaryReportAlias, true);
        report.setBuffering(data::Buffering::Row);
        for (const Row& row : rows) {
            report.appendBlank();
            report.setValue(QStringLiteral("sortby"), data::Value::text(QString::fromLatin1(row.sortby)));
            report.setValue(QStringLiteral("acount"), num(row.acount));
            for (const auto& [field, n] : row.counts)
                report.setValue(QString::fromLatin1(field), num(n));
            report.commit();
        }
        report.goTop();
        return report;
    }
};

TEST_F(CrashChartRecordsTest, EachReportOfTheReportNumberOrderIsOneChartWithItsDayOrItsTime)
{
    EXPECT_EQ(charted(kGraphDayOfWeek, QStringLiteral("Report Number")),
              (std::vector<Chart>{
                  {reportKey("A1", "20240304"), kDayHeading + reportKey("A1", "20240304") + "\t0\t1\t0\t0\t0\t0\t0\r\n"},
                  {reportKey("A1", "20240501"), kDayHeading + reportKey("A1", "20240501") + "\t0\t0\t0\t1\t0\t0\t0\r\n"},
                  // No day on the form: nothing in any column.
                  {reportKey("B2", ""), kDayHeading + reportKey("B2", "") + "\t0\t0\t0\t0\t0\t0\t0\r\n"},
                  {reportKey("C3", "20240305"), kDayHeading + reportKey("C3", "20240305") + "\t0\t0\t0\t0\t0\t0\t1\r\n"},
                  {reportKey("E5", "20240602"), kDayHeading + reportKey("E5", "20240602") + "\t1\t0\t0\t0\t0\t0\t0\r\n"},
                  {reportKey("F6", "20240704"), kDayHeading + reportKey("F6", "20240704") + "\t0\t0\t0\t0\t1\t0\t0\r\n"},
              }));
    // 0300 and a blank time in the first column, 0301 in the second, 2400 in the last.
    EXPECT_EQ(charted(kGraphTimeOfDay, QStringLiteral("Report Number")),
              (std::vector<Chart>{
                  {reportKey("A1", "20240304"), kTimeHeading + reportKey("A1", "20240304") + "\t1\t0\t0\t0\t0\t0\t0\r\n"},
                  {reportKey("A1", "20240501"), kTimeHeading + reportKey("A1", "20240501") + "\t0\t0\t0\t0\t0\t0\t1\r\n"},
                  {reportKey("B2", ""), kTimeHeading + reportKey("B2", "") + "\t1\t0\t0\t0\t0\t0\t0\r\n"},
                  {reportKey("C3", "20240305"), kTimeHeading + reportKey("C3", "20240305") + "\t0\t1\t0\t0\t0\t0\t0\r\n"},
                  {reportKey("E5", "20240602"), kTimeHeading + reportKey("E5", "20240602") + "\t0\t0\t0\t1\t0\t0\t0\r\n"},
                  {reportKey("F6", "20240704"), kTimeHeading + reportKey("F6", "20240704") + "\t0\t0\t0\t0\t0\t1\t0\r\n"},
              }));
}

TEST_F(CrashChartRecordsTest, TheTopTenIsOneChartWithABlankKeyAndEqualCountsInKeyOrder)
{
    // MAIN ST has the two reports of A1; the other roads one each, in byte order of their keys
    // (the lower-case road last).
    EXPECT_EQ(charted(kGraphTopTen, QStringLiteral("Road Name")),
              (std::vector<Chart>{{key(""), kTopTenHeading + key("MAIN ST") + "\t2\r\n" + key("ELM ST") + "\t1\r\n" +
                                                key("OAK RD") + "\t1\r\n" + key("SR 7   -MAIN ST") + "\t1\r\n" +
                                                key("main st") + "\t1\r\n"}}));
}

TEST_F(CrashChartRecordsTest, NothingSelectedMakesNoChartButTheTopTenHeadingAlone)
{
    setBound("reportnob", txt("Y"));
    setBound("reportnoe", txt("Y"));
    EXPECT_TRUE(charted(kGraphDayOfWeek, QStringLiteral("Road Name")).empty());
    EXPECT_TRUE(charted(kGraphTimeOfDay, QStringLiteral("Road Name")).empty());
    EXPECT_TRUE(charted(QStringLiteral("anything else"), QStringLiteral("Road Name")).empty());
    EXPECT_EQ(charted(kGraphTopTen, QStringLiteral("Road Name")), (std::vector<Chart>{{key(""), kTopTenHeading}}));
}

TEST_F(CrashChartRecordsTest, TheTopTenTakesTheFirstTenGroupsOfTheSortedTableTiesIncluded)
{
    std::vector<Row> rows;
    const int counts[] = {9, 8, 7, 6, 5, 4, 3, 2, 2, 1, 1, 1};
    for (int i = 0; i < 12; ++i)
        rows.push_back({"ROAD " + QByteArray(1, char('A' + i)), counts[i], {}});
    data::Cursor& report = summaryOf(rows);
    const std::vector<Chart> charts = read(writeCrashCharts(report, kGraphTopTen, *tables_));
    QByteArray expected = kTopTenHeading;
    for (int i = 0; i < 10; ++i)
        expected += key("ROAD " + QByteArray(1, char('A' + i))) + "\t" + QByteArray::number(counts[i]) + "\r\n";
    EXPECT_EQ(charts, (std::vector<Chart>{{key(""), expected}}));
}

TEST_F(CrashChartRecordsTest, ControlCharactersInAKeyAreBlanksAndTheLastTimeColumnAddsBothLateBuckets)
{
    data::Cursor& report = summaryOf({
        {"TR 4-\tMILL\rRD\n", 3,
         {{"su", 1}, {"sa", 2}, {"am0300", 1}, {"am0900", 4}, {"pm1800", 6}, {"pm2100", 2}, {"am2400", 5}}},
        {"OAK RD", 1, {{"mo", 12}, {"pm1200", 1}}},
    });
    EXPECT_EQ(read(writeCrashCharts(report, kGraphTimeOfDay, *tables_)),
              (std::vector<Chart>{
                  {key("TR 4- MILL RD "), kTimeHeading + key("TR 4- MILL RD ") + "\t1\t0\t4\t0\t0\t6\t7\r\n"},
                  {key("OAK RD"), kTimeHeading + key("OAK RD") + "\t0\t0\t0\t1\t0\t0\t0\r\n"},
              }));
    report.goTop();
    EXPECT_EQ(read(writeCrashCharts(report, kGraphDayOfWeek, *tables_)),
              (std::vector<Chart>{
                  {key("TR 4- MILL RD "), kDayHeading + key("TR 4- MILL RD ") + "\t1\t0\t0\t0\t0\t0\t2\r\n"},
                  {key("OAK RD"), kDayHeading + key("OAK RD") + "\t0\t12\t0\t0\t0\t0\t0\r\n"},
              }));
}

TEST(CrashGraphTypes, TheTypeTextChoosesTheChartExactly)
{
    EXPECT_EQ(crashGraphTypes(), (QStringList{"Summary-Day Of Week", "Summary-Time Of Day", "Summary-Top 10 Crash Count"}));
    const std::pair<const char*, CrashChartKind> cases[] = {
        {"Summary-Day Of Week", CrashChartKind::DayOfWeek},
        {"Summary-Time Of Day", CrashChartKind::TimeOfDay},
        {"Summary-Top 10 Crash Count", CrashChartKind::TopTen},
        {"summary-time of day", CrashChartKind::DayOfWeek},
        {"Summary-Top 10", CrashChartKind::DayOfWeek},
        {"", CrashChartKind::DayOfWeek},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(crashChartKind(QString::fromLatin1(type)), kind) << type;
}

} // namespace
} // namespace crashes::test
