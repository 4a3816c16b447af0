#include "crashes/crash_chart_records.h"

#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <array>
#include <cmath>
#include <cstring>

namespace crashes {

namespace {

constexpr int kKeyWidth = 40;
constexpr int kTopTen = 10;

const char* const kDayColumns[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
const char* const kDayFields[] = {"su", "mo", "tu", "we", "th", "fr", "sa"};
const char* const kTimeColumns[] = {"0000-0300", "0301-0600", "0601-0900", "0901-1200",
                                    "1201-1500", "1501-1800", "1801-2400"};
// Each column's counters; the last column holds the two buckets after 1800.
const std::vector<std::vector<const char*>> kTimeFields = {{"am0300"}, {"am0600"}, {"am0900"}, {"pm1200"},
                                                           {"pm1500"}, {"pm1800"}, {"pm2100", "am2400"}};

// The fields a chart reads of a summary group, found once per table.
struct GroupFields {
    explicit GroupFields(const dbf::TableFile& file) : file_(file)
    {
        sortby = find("sortby");
        acount = find("acount");
        for (int d = 0; d < 7; ++d)
            days[size_t(d)] = find(kDayFields[d]);
        for (size_t t = 0; t < kTimeFields.size(); ++t)
            for (const char* name : kTimeFields[t])
                times[t].push_back(find(name));
    }

    const dbf::FieldDef* find(const char* name) const
    {
        const int i = file_.fieldIndex(name);
        if (i < 0)
            throw data::DataError(data::DataError::Kind::UnknownName,
                                  std::string("The summary table has no field ") + name);
        return &file_.fields()[size_t(i)];
    }

    const dbf::TableFile& file_;
    const dbf::FieldDef* sortby = nullptr;
    const dbf::FieldDef* acount = nullptr;
    std::array<const dbf::FieldDef*, 7> days{};
    std::array<std::vector<const dbf::FieldDef*>, 7> times{};
};

int64_t count(const char* record, const dbf::FieldDef* f)
{
    const std::optional<dbf::Decimal> n = dbf::codec::readNumber(record, *f);
    return n ? int64_t(std::llround(n->toDouble())) : 0;
}

// The key as stored, at the key's full width; a tab, CR or LF in it would break the chart
// text's cells or lines, so every control character is a blank.
QByteArray rowHeading(const char* record, const dbf::FieldDef* sortby)
{
    QByteArray key(record + sortby->offset, std::min<int>(sortby->length, kKeyWidth));
    if (key.size() < kKeyWidth)
        key.append(QByteArray(kKeyWidth - key.size(), ' '));
    for (char& c : key)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return key;
}

void headingLine(QByteArray& text, const auto& columns)
{
    text.append(' ');
    for (const char* column : columns) {
        text.append('\t');
        text.append(column);
    }
    text.append("\r\n");
}

void appendValue(QByteArray& text, int64_t value)
{
    text.append('\t');
    text.append(QByteArray::number(static_cast<qlonglong>(value)));
}

} // namespace

const QStringList& crashGraphTypes()
{
    static const QStringList types = {kGraphDayOfWeek, kGraphTimeOfDay, kGraphTopTen};
    return types;
}

CrashChartKind crashChartKind(const QString& graphType)
{
    if (graphType == kGraphTimeOfDay)
        return CrashChartKind::TimeOfDay;
    if (graphType == kGraphTopTen)
        return CrashChartKind::TopTen;
    return CrashChartKind::DayOfWeek;
}

dbf::FieldList chartTableFields()
{
    return {dbf::FieldDef::character("sortby", kKeyWidth), dbf::FieldDef::memo("olegraph")};
}

std::vector<CrashChart> crashCharts(dbf::TableFile& report, const QString& graphType)
{
    const CrashChartKind kind = crashChartKind(graphType);
    const GroupFields fields(report);
    std::vector<CrashChart> charts;
    QByteArray record(report.header().recordLength, ' ');
    const uint32_t total = report.recordCount();

    if (kind == CrashChartKind::TopTen) {
        CrashChart chart;
        chart.sortby = QByteArray(kKeyWidth, ' ');
        const QByteArray column = graphType.toLatin1();
        headingLine(chart.text, std::array<const char*, 1>{column.constData()});
        int lines = 0;
        for (uint32_t recno = 1; recno <= total && lines < kTopTen; ++recno) {
            report.readRecord(recno, record.data());
            if (dbf::codec::isDeleted(record.constData()))
                continue;
            chart.text.append(rowHeading(record.constData(), fields.sortby));
            appendValue(chart.text, count(record.constData(), fields.acount));
            chart.text.append("\r\n");
            ++lines;
        }
        charts.push_back(std::move(chart));
        return charts;
    }

    QByteArray heading;
    if (kind == CrashChartKind::TimeOfDay)
        headingLine(heading, kTimeColumns);
    else
        headingLine(heading, kDayColumns);
    charts.reserve(total);
    for (uint32_t recno = 1; recno <= total; ++recno) {
        report.readRecord(recno, record.data());
        if (dbf::codec::isDeleted(record.constData()))
            continue;
        CrashChart chart;
        chart.sortby = rowHeading(record.constData(), fields.sortby);
        chart.text.reserve(heading.size() + kKeyWidth + 7 * 4 + 2);
        chart.text = heading;
        chart.text.append(chart.sortby);
        if (kind == CrashChartKind::TimeOfDay) {
            for (const auto& column : fields.times) {
                int64_t sum = 0;
                for (const dbf::FieldDef* f : column)
                    sum += count(record.constData(), f);
                appendValue(chart.text, sum);
            }
        } else {
            for (const dbf::FieldDef* f : fields.days)
                appendValue(chart.text, count(record.constData(), f));
        }
        chart.text.append("\r\n");
        charts.push_back(std::move(chart));
    }
    return charts;
}

data::Cursor& writeCrashCharts(data::Cursor& report, const QString& graphType, CrashWorkTables& tables)
{
    const std::vector<CrashChart> charts = crashCharts(report.file(), graphType);
    const QString path = tables.reserve(kChartAlias).path();
    dbf::TableFile::create(path.toStdString(), chartTableFields());
    {
        auto file = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Exclusive);
        const dbf::FieldDef& sortby = file->fields()[0];
        const QByteArray blank = file->blankRecord();
        QByteArray record;
        for (const CrashChart& chart : charts) {
            record = blank;
            std::memcpy(record.data() + sortby.offset, chart.sortby.constData(),
                        size_t(std::min<qsizetype>(chart.sortby.size(), sortby.length)));
            file->appendRecord(record.data(), {{1, chart.text}});
        }
        file->flush();
    }
    data::Cursor& graph = tables.open(kChartAlias, true);
    graph.goTop();
    return graph;
}

} // namespace crashes
