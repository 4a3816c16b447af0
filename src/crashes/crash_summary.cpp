/*
 * Counts the crash rows of a work table into groups by road, date, township or report, and returns
 * or writes them. groupsOf() copies the fields it needs from the undeleted rows into one buffer,
 * walks them by report number and date, and gives a row to countReport() when it starts a report
 * and to countUnits() in any case. countSummary() decodes the groups for its caller, while
 * writeSummary() puts them into two tables through writeGroups(); both take the sorted order from
 * reportOrder(). countReportTotals() stands apart and recognises reports through a set instead of
 * a sort.
 */
#include "crashes/crash_summary.h"

#include "crashes/crash_tables.h"
#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace crashes {

namespace {

// Holds a whole road key at the widths of summarySchema(): route 7 + dash 1 + roadname 32 = 40.
constexpr int kSortbyWidth = 40;
constexpr int kCounterWidth = 7;

// The fields of the work table the counting reads, by name.
struct WorkFields {
    explicit WorkFields(const dbf::FieldList& fields)
    {
        // Names match without regard to case, and a missing field throws here, so the counting
        // never meets a null pointer. The pointers lead into `fields`, which has to outlive this
        // object.
        auto find = [&fields](const char* name) -> const dbf::FieldDef* {
            for (const dbf::FieldDef& f : fields)
                if (QString::fromStdString(f.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return &f;
            throw data::DataError(data::DataError::Kind::UnknownName,
                                  QStringLiteral("The crash work table has no field %1").arg(QLatin1String(name)).toStdString());
        };
        reportno = find("reportno");
        oh1date = find("oh1date");
        route = find("route");
        roadname = find("roadname");
        unit = find("unit");
        hitskip = find("hitskip");
        severe = find("severe");
        oh1day = find("oh1day");
        oh1time = find("oh1time");
        type[0] = find("type_a");
        type[1] = find("type_b");
        dui[0] = find("dui_a");
        dui[1] = find("dui_b");
        veped = find("veped");
    }
    const dbf::FieldDef *reportno, *oh1date, *route, *roadname, *unit, *hitskip, *severe, *oh1day, *oh1time, *veped;
    const dbf::FieldDef* type[2];
    const dbf::FieldDef* dui[2];
};

// Over the shorter length, as every text test of the counting compares.
int compareText(const QByteArray& a, const char* b)
{
    // When either text is empty nothing is compared and the result is 0, so an empty text equals
    // every code.
    const int bl = int(std::strlen(b));
    const int n = std::min(int(a.size()), bl);
    const int c = n == 0 ? 0 : std::memcmp(a.constData(), b, size_t(n));
    return (c > 0) - (c < 0);
}

bool codeIn(const QByteArray& code, const char* low, const char* high)
{
    return compareText(code, low) >= 0 && compareText(code, high) <= 0;
}

// The rows of a table in record order, read straight from its file.
template <typename Visit>
void eachRecord(data::Cursor& table, Visit visit)
{
    // Reading the file by record number keeps the cursor's order and filter out of play. One
    // buffer serves all records, so a visitor has to copy what it wants to keep.
    dbf::TableFile& file = table.file();
    QByteArray record(file.header().recordLength, ' ');
    const uint32_t count = file.recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno) {
        file.readRecord(recno, record.data());
        if (!dbf::codec::isDeleted(record.constData()))
            visit(record.constData());
    }
}

// What the walk keeps of each row: the slices it reads, side by side in one buffer.
struct Compact {
    enum Part { ReportNo, Date, Route, RoadName, Unit, HitSkip, Severe, Day, Time, TypeA, TypeB, DuiA, DuiB, PartCount };
    explicit Compact(const WorkFields& w)
    {
        // The order has to match Part, with ReportNo and Date in front: groupsOf() compares these
        // two as one run of bytes at the start of a row.
        const dbf::FieldDef* parts[PartCount] = {w.reportno, w.oh1date, w.route,   w.roadname, w.unit,
                                                 w.hitskip,  w.severe,  w.oh1day,  w.oh1time,  w.type[0],
                                                 w.type[1],  w.dui[0],  w.dui[1]};
        // Offsets in the compact row are running sums of the field lengths: lengths of 8, 8 and 7
        // would give offsets 0, 8 and 16 and, with nothing after them, a width of 23.
        int at = 0;
        for (int i = 0; i < PartCount; ++i) {
            source[i] = parts[i];
            offset[i] = at;
            at += parts[i]->length;
        }
        width = at;
    }
    void take(const char* record, QByteArray& into) const
    {
        for (int i = 0; i < PartCount; ++i)
            into.append(record + source[i]->offset, source[i]->length);
    }
    // The slice itself, not a copy: the walk reads several per row.
    QByteArray part(const char* row, Part p, bool trim = false) const
    {
        int n = source[p]->length;
        const char* at = row + offset[p];
        if (trim)
            while (n > 0 && at[n - 1] == ' ')
                --n;
        return QByteArray::fromRawData(at, n);
    }
    const dbf::FieldDef* source[PartCount];
    int offset[PartCount];
    int width = 0;
};

int trimmedLength(const QByteArray& b)
{
    int n = int(b.size());
    while (n > 0 && b[n - 1] == ' ')
        --n;
    return n;
}

// A group while it is being counted, its texts still in the bytes of the work table. `last` points
// into the row buffer of groupsOf() and is cleared before that buffer goes.
struct Group {
    QByteArray sortby; // padded to 40
    QByteArray route, roadname; // of the last row counted in the group
    const char* last = nullptr;
    int64_t acount = 0;
    std::array<int64_t, CounterCount> counts{};
};

// Counts what belongs to a report as a whole, so groupsOf() calls it only for the row that starts
// one. Unlisted hit-skip, severity and day codes add nothing, but any time falls into some bucket.
void countReport(Group& g, const Compact& c, const char* row)
{
    const QByteArray hit = c.part(row, Compact::HitSkip, true);
    if (hit == "2")
        ++g.counts[Hits];
    else if (hit == "3")
        ++g.counts[Hitu];
    const QByteArray severe = c.part(row, Compact::Severe, true);
    if (severe == "1")
        ++g.counts[Incnt];
    else if (severe == "2")
        ++g.counts[Picnt];
    else if (severe == "3")
        ++g.counts[Pdcnt];
    static const char* const days[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    const QByteArray day = c.part(row, Compact::Day, true);
    // The names stand in the order of Su to Sa in SummaryCounter, so the index is the distance
    // from Su: "TUE" is 2 and counts Tu.
    for (int d = 0; d < 7; ++d)
        if (day == days[d])
            ++g.counts[Su + d];
    ++g.counts[timeBucket(c.part(row, Compact::Time))];
}

void countUnits(Group& g, const Compact& c, const char* row)
{
    for (const auto& [typePart, duiPart] : {std::pair{Compact::TypeA, Compact::DuiA}, std::pair{Compact::TypeB, Compact::DuiB}}) {
        // The type stays untrimmed on purpose: blanks sort below "01" and match no range, whereas
        // an empty text would equal both bounds and count a blank unit in Vepednum.
        const QByteArray type = c.part(row, typePart);
        if (codeIn(type, "01", "33"))
            ++g.counts[Vepednum];
        else if (codeIn(type, "38", "40"))
            ++g.counts[Pednum];
        else if (codeIn(type, "34", "37") || codeIn(type, "41", "41"))
            ++g.counts[Othnum];
        // Kept apart from the chain above because 12 to 17 also lie within 01 to 33: a type "13"
        // adds one to Vepednum and one to Cvcnt.
        if (codeIn(type, "12", "17"))
            ++g.counts[Cvcnt];
        // Tested whatever the type is, so a unit that matched none of the ranges above can still
        // count here.
        if (codeIn(c.part(row, duiPart), "2", "5"))
            ++g.counts[Duicnt];
    }
}

enum class KeyKind { Road, Date, Township, Report };

KeyKind keyKindOf(const QString& sortOrder)
{
    if (sortOrder == QLatin1String("Road Name"))
        return KeyKind::Road;
    if (sortOrder == QLatin1String("Crash Date"))
        return KeyKind::Date;
    if (sortOrder == QLatin1String("Township"))
        return KeyKind::Township;
    return KeyKind::Report;
}

// The group key into `key` (reused from row to row).
void groupKey(KeyKind kind, const Compact& c, const char* row, QByteArray& key)
{
    key.clear();
    auto add = [&key](const QByteArray& part) {
        const qsizetype at = key.size();
        key.append(part);
        // Only the part just added is gone over. As this happens before the test for a blank
        // route, a route of nothing but control characters counts as blank too.
        for (qsizetype i = at; i < key.size(); ++i)
            if (static_cast<unsigned char>(key[i]) < 0x20 || key[i] == 0x7F)
                key[i] = ' ';
    };
    switch (kind) {
    case KeyKind::Road:
        // The route keeps its padding, so the dash stands in a fixed column: at a width of 7, a
        // route "SR 4" is followed by three blanks and then the dash.
        add(c.part(row, Compact::Route));
        if (trimmedLength(key) == 0)
            key.clear();
        else
            key.append('-');
        add(c.part(row, Compact::RoadName));
        break;
    case KeyKind::Date:
        add(c.part(row, Compact::Date));
        break;
    case KeyKind::Township:
        add(c.part(row, Compact::Unit));
        break;
    case KeyKind::Report:
        add(c.part(row, Compact::ReportNo));
        add(c.part(row, Compact::Date));
        break;
    }
}

std::vector<Group> groupsOf(data::Cursor& work, const QString& sortOrder, std::vector<int>* madeOrder)
{
    const WorkFields fields(work.file().fields());
    const Compact compact(fields);
    QByteArray rows;
    int64_t count = 0;
    eachRecord(work, [&](const char* record) {
        compact.take(record, rows);
        ++count;
    });
    const int w = compact.width;
    const int reportWidth = compact.source[Compact::ReportNo]->length + compact.source[Compact::Date]->length;
    // By report number and date; equal keys keep the selection's order, so the forms of one
    // report are met together.
    std::vector<int64_t> walk(static_cast<size_t>(count));
    std::iota(walk.begin(), walk.end(), 0);
    // Taken only after the last append, since a growing buffer may move its data.
    const char* base = rows.constData();
    std::stable_sort(walk.begin(), walk.end(), [base, w, reportWidth](int64_t a, int64_t b) {
        return std::memcmp(base + a * w, base + b * w, size_t(reportWidth)) < 0;
    });

    std::vector<Group> groups;
    QHash<QByteArray, int> index;
    const char* previous = nullptr;
    const KeyKind kind = keyKindOf(sortOrder);
    QByteArray key;
    for (const int64_t i : walk) {
        const char* row = base + i * w;
        // The sort has made the rows of one report neighbours, so a comparison with the row before
        // is enough to find where a report starts.
        const bool starts = !previous || std::memcmp(previous, row, size_t(reportWidth)) != 0;
        previous = row;
        // A heading prints its text as it is: a tab or line feed carried in from an imported
        // file would break its line or a chart's cells, so they are blanks in the key.
        groupKey(kind, compact, row, key);
        // Equal keys, trailing blanks aside.
        const QByteArray lookup = QByteArray::fromRawData(key.constData(), trimmedLength(key));
        auto found = index.constFind(lookup);
        Group* g;
        if (found != index.constEnd()) {
            g = &groups[size_t(*found)];
            if (starts)
                ++g->acount;
        } else {
            // A deep copy, because `lookup` borrows the bytes of `key`, which the next row
            // overwrites. The index holds positions and not pointers, as a growing vector may move
            // its groups.
            index.insert(QByteArray(lookup.constData(), lookup.size()), int(groups.size()));
            groups.emplace_back();
            g = &groups.back();
            g->sortby = key.left(kSortbyWidth);
            if (g->sortby.size() < kSortbyWidth)
                g->sortby.append(QByteArray(kSortbyWidth - g->sortby.size(), ' '));
            // Counts one report even when the row continues one: if the two forms of a report name
            // townships A and B, both groups get `acount` 1, but only A, met first, gets the
            // severity, weekday and time.
            g->acount = 1;
        }
        g->last = row;
        if (starts)
            countReport(*g, compact, row);
        countUnits(*g, compact, row);
    }
    // Route and road name come from the last row of the group in the walk. detach() gives them
    // bytes of their own before the row buffer is destroyed on return.
    for (Group& g : groups) {
        g.route = compact.part(g.last, Compact::Route);
        g.route.detach();
        g.roadname = compact.part(g.last, Compact::RoadName);
        g.roadname.detach();
        g.last = nullptr;
    }
    if (madeOrder) {
        madeOrder->resize(groups.size());
        std::iota(madeOrder->begin(), madeOrder->end(), 0);
    }
    return groups;
}

std::vector<int> reportOrder(const std::vector<Group>& groups)
{
    std::vector<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions rather than groups, so that writeSummary() can write one set of groups in
    // two orders. Counts 2, 5, 2 with the keys B, C, A give the order 1, 2, 0.
    std::sort(order.begin(), order.end(), [&groups](int a, int b) {
        if (groups[size_t(a)].acount != groups[size_t(b)].acount)
            return groups[size_t(a)].acount > groups[size_t(b)].acount;
        return groups[size_t(a)].sortby < groups[size_t(b)].sortby;
    });
    return order;
}

void writeGroups(const QString& path, const dbf::FieldList& structure, const std::vector<Group>& groups,
                 const std::vector<int>& order, const dbf::CodePage& source)
{
    dbf::TableFile::create(path.toStdString(), structure);
    auto file = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Exclusive);
    const dbf::FieldList& fields = file->fields();
    // Unlike in WorkFields, a missing field yields null here, and `text` and `number` pass over
    // it, so the structure may lack some of the columns.
    auto find = [&fields](const char* name) -> const dbf::FieldDef* {
        for (const dbf::FieldDef& f : fields)
            if (QString::fromStdString(f.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };
    const dbf::FieldDef* sortby = find("sortby");
    const dbf::FieldDef* acount = find("acount");
    const dbf::FieldDef* route = find("route");
    const dbf::FieldDef* roadname = find("roadname");
    std::array<const dbf::FieldDef*, CounterCount> counters{};
    for (int i = 0; i < CounterCount; ++i)
        counters[size_t(i)] = find(summaryCounterFields()[size_t(i)]);
    const dbf::CodePage& cp = file->codePage();
    auto text = [&](QByteArray& record, const dbf::FieldDef* f, const QByteArray& b) {
        // The bytes are decoded with the code page of the work table and written with that of the
        // new table, as the two may differ.
        if (f)
            dbf::codec::writeText(record.data(), *f, cp, source.decode(b.constData(), int(b.size())), true);
    };
    auto number = [&](QByteArray& record, const dbf::FieldDef* f, int64_t n) {
        if (f)
            dbf::codec::writeNumber(record.data(), *f, dbf::Decimal::fromInt(n));
    };
    const QByteArray blank = file->blankRecord();
    QByteArray record;
    QByteArray chunk;
    int inChunk = 0;
    for (int i : order) {
        const Group& g = groups[size_t(i)];
        record = blank;
        text(record, sortby, g.sortby);
        number(record, acount, g.acount);
        text(record, route, g.route);
        text(record, roadname, g.roadname);
        for (int c = 0; c < CounterCount; ++c)
            number(record, counters[size_t(c)], g.counts[size_t(c)]);
        chunk.append(record);
        // Records go out in blocks: 5000 groups make one block of 4096 and, after the loop, a last
        // one of 904.
        if (++inChunk == 4096) {
            file->appendRecords(chunk.constData(), uint32_t(inChunk));
            chunk.clear();
            inChunk = 0;
        }
    }
    if (inChunk > 0)
        file->appendRecords(chunk.constData(), uint32_t(inChunk));
    file->flush();
}

} // namespace

data::TableSchema summarySchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("oh1sum");
    s.description = QStringLiteral("OH-1 Summary Layout");
    s.module = QString::fromLatin1(kModule);
    s.fields = {dbf::FieldDef::character("sortby", kSortbyWidth), dbf::FieldDef::numeric("acount", kCounterWidth),
                dbf::FieldDef::character("route", 7), dbf::FieldDef::character("roadname", 32)};
    for (const char* name : summaryCounterFields())
        s.fields.push_back(dbf::FieldDef::numeric(name, kCounterWidth));
    return s;
}

// The names have to follow the order of SummaryCounter, because writeGroups() finds a counter's
// column through the name at its index.
const std::array<const char*, CounterCount>& summaryCounterFields()
{
    static const std::array<const char*, CounterCount> names = {
        "hits",   "hitu",   "incnt",  "picnt",  "pdcnt",  "su",     "mo",       "tu",     "we",
        "th",     "fr",     "sa",     "am0300", "am0600", "am0900", "pm1200",   "pm1500", "pm1800",
        "pm2100", "am2400", "vepednum", "pednum", "othnum", "cvcnt", "duicnt", "drgcnt",
    };
    return names;
}

SummaryCounter timeBucket(const QByteArray& time)
{
    static const std::pair<const char*, SummaryCounter> buckets[] = {
        {"0300", Am0300}, {"0600", Am0600}, {"0900", Am0900}, {"1200", Pm1200},
        {"1500", Pm1500}, {"1800", Pm1800}, {"2100", Pm2100},
    };
    // The first bound that is not exceeded wins, so the table has to ascend: "1345" passes "1200"
    // and stops at "1500", giving Pm1500, and a time after "2100" ends in Am2400.
    for (const auto& [upTo, bucket] : buckets)
        if (compareText(time, upTo) <= 0)
            return bucket;
    return Am2400;
}

std::vector<SummaryGroup> countSummary(data::Cursor& work, const QString& sortOrder)
{
    const std::vector<Group> groups = groupsOf(work, sortOrder, nullptr);
    const dbf::CodePage& cp = work.file().codePage();
    std::vector<SummaryGroup> out;
    out.reserve(groups.size());
    for (int i : reportOrder(groups)) {
        const Group& g = groups[size_t(i)];
        SummaryGroup s;
        s.sortby = cp.decode(g.sortby.constData(), int(g.sortby.size()));
        s.acount = g.acount;
        s.route = cp.decode(g.route.constData(), int(g.route.size()));
        s.roadname = cp.decode(g.roadname.constData(), int(g.roadname.size()));
        s.counts = g.counts;
        out.push_back(std::move(s));
    }
    return out;
}

data::Cursor& writeSummary(data::Cursor& work, const QString& sortOrder, const dbf::FieldList& structure,
                           CrashWorkTables& tables)
{
    std::vector<int> made;
    const std::vector<Group> groups = groupsOf(work, sortOrder, &made);
    const dbf::CodePage& cp = work.file().codePage();
    // Both tables come from one count, so they hold the same groups and differ only in their
    // order.
    writeGroups(tables.reserve(kSummaryAlias).path(), structure, groups, made, cp);
    writeGroups(tables.reserve(kSummaryReportAlias).path(), structure, groups, reportOrder(groups), cp);
    data::Cursor& report = tables.open(kSummaryReportAlias, true);
    report.goTop();
    return report;
}

ReportTotals countReportTotals(data::Cursor& work)
{
    const WorkFields fields(work.file().fields());
    ReportTotals totals;
    QSet<QByteArray> met;
    QByteArray report;
    eachRecord(work, [&](const char* record) {
        report.clear();
        report.append(record + fields.reportno->offset, fields.reportno->length);
        report.append(record + fields.oh1date->offset, fields.oh1date->length);
        // The forms of a report may lie apart in the selection's order, hence a set. Two forms
        // with 3 units each make one report and 3 units, not 6.
        if (met.contains(report))
            return;
        met.insert(report);
        ++totals.reports;
        const std::optional<dbf::Decimal> units = dbf::codec::readNumber(record, *fields.veped);
        // A field that yields no number adds 0, and a fraction is cut off.
        totals.units += units ? int64_t(units->toDouble()) : 0;
    });
    return totals;
}

} // namespace crashes
