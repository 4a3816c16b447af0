// Speed at an office's scale, each figure beside the limit it must stay within:
//   order builds (UPPER(roadname); date, township, road) beside a plain sort of the same byte
//   keys, limit 1.5x;
//   the crash entry screen opened over a crash table with as many townships and road
//   sections, limit 150 ms at 100,000 forms (the limit of the forms alone, stricter than the
//   300 ms allowed with 100,000 townships and road sections beside them); 1,000,000 forms are
//   measured to show the growth, with no limit of their own;
//   a pick-list opened to its first page, limit 50 ms at 100,000 rows and 500 ms at 1,000,000;
//   every field of every record decoded, 1,200-byte records, beside reading the file's bytes,
//   limit 2x (and the crash form's own table beside it).
// Each line prints its figure, the limit and the ratio to it (under 1 is within the limit).
// Tables are made once per size in a scratch folder; the 1,000,000 sizes take a while to make.
//
// Run from the build folder: bench/office_scale_bench (a Release build gives the real figures).

#include "crashes/crash_entry_screen.h"
#include "crashes/crash_tables.h"
#include "roads/road_tables.h"
#include "roads/township_picklists.h"

#include "data/cursor.h"
#include "data/field_value.h"
#include "data/globals.h"
#include "data/order_key.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"
#include "forms/lookup_context.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_session.h"
#include "forms/seams.h"

#include <benchmark/benchmark.h>
#include "gui_bench_main.h"
#include "wide_crash_table.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void limitCounters(benchmark::State& state, double figure, double limit, const char* unit)
{
    state.counters[std::string("figure_") + unit] = figure;
    state.counters[std::string("limit_") + unit] = limit;
    state.counters["of_limit"] = figure / limit;
}

// A table of `rows` records written in large runs; `fill` writes record i's fields.
template <typename Fill>
void makeTable(const fs::path& path, const dbf::FieldList& fields, int rows, Fill fill)
{
    dbf::TableFile::create(path, fields);
    auto t = dbf::TableFile::open(path, dbf::OpenMode::Exclusive);
    const QByteArray blank = t->blankRecord();
    const int length = int(blank.size());
    constexpr int kRun = 4096;
    std::vector<char> run(size_t(kRun) * size_t(length));
    for (int first = 0; first < rows; first += kRun) {
        const int n = std::min(kRun, rows - first);
        for (int k = 0; k < n; ++k) {
            char* p = run.data() + size_t(k) * size_t(length);
            std::memcpy(p, blank.constData(), size_t(length));
            fill(first + k, p, t->fields(), t->codePage());
        }
        t->appendRecords(run.data(), uint32_t(n));
    }
}

QString roadName(std::mt19937& rng)
{
    static const char* const kinds[] = {"Road", "Street", "Pike", "Lane", "Avenue"};
    return QStringLiteral("%1 %2 straße").arg(rng() % 50000, 5, 10, QLatin1Char('0')).arg(kinds[rng() % 5]);
}

// ------------------------------------------------------------------------- the data folder

// The crash table, townships and road sections, `rows` of each, and a runtime over them.
struct Office {
    QTemporaryDir dir;
    data::Runtime runtime;
    int rows;

    explicit Office(int n) : rows(n)
    {
        data::Runtime::install(&runtime);
        roads::registerTables();
        crashes::registerTables();
        data::paths::setCurrentFolder(dir.path());
        runtime.globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        runtime.globals().set(QStringLiteral("cfi"), data::Value::text(dir.path() + QLatin1Char('/')));
        runtime.globals().declare(QStringLiteral("btwp7"), data::Value::text(QString()));
        std::mt19937 rng(7);
        const auto at = [this](const char* name) { return fs::path(QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString()); };
        makeTable(at("town.dbf"), roads::townshipSchema().fields, n,
                  [&](int i, char* p, const dbf::FieldList& f, const dbf::CodePage& cp) {
                      dbf::codec::writeText(p, f[0], cp, QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
                      dbf::codec::writeText(p, f[1], cp, QStringLiteral("Township %1").arg(rng() % 1000000, 7, 10, QLatin1Char('0')));
                  });
        makeTable(at("rdmast.dbf"), roads::roadSectionSchema().fields, n,
                  [&](int i, char* p, const dbf::FieldList& f, const dbf::CodePage& cp) {
                      for (const dbf::FieldDef& d : f) {
                          if (d.name == "ROADNAME")
                              dbf::codec::writeText(p, d, cp, roadName(rng), true);
                          else if (d.name == "ROUTE")
                              dbf::codec::writeText(p, d, cp, QStringLiteral("CR-%1").arg(i % 999), true);
                      }
                  });
        makeTable(at("oh1.dbf"), crashes::crashSchema().fields, n,
                  [&](int i, char* p, const dbf::FieldList& f, const dbf::CodePage& cp) {
                      for (const dbf::FieldDef& d : f) {
                          if (d.name == "OH1DATE")
                              dbf::codec::writeDate(p, d, QDate(2015, 1, 1).addDays(rng() % 3650));
                          else if (d.name == "REPORTNO")
                              dbf::codec::writeText(p, d, cp, QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0')), true);
                          else if (d.name == "ROADNAME")
                              dbf::codec::writeText(p, d, cp, roadName(rng), true);
                          else if (d.name == "UNIT")
                              dbf::codec::writeText(p, d, cp, QStringLiteral("%1").arg(rng() % 1000, 3, 10, QLatin1Char('0')), true);
                          else if (d.name == "HPRECCNT")
                              dbf::codec::writeNumber(p, d, dbf::Decimal::fromInt(1 + i % 3));
                      }
                  });
        const fs::path codes = at("oh1opt.dbf");
        dbf::TableFile::create(codes, crashes::codeListSchema().fields);
    }
    ~Office() { data::Runtime::install(nullptr); }

    QString path(const char* table) const { return QDir(dir.path()).filePath(QString::fromLatin1(table) + ".dbf"); }
};

Office& office(int rows)
{
    static std::map<int, std::unique_ptr<Office>> made;
    auto& o = made[rows];
    if (!o)
        o = std::make_unique<Office>(rows);
    data::Runtime::install(&o->runtime);
    return *o;
}

// ------------------------------------------------------------------------------ order builds

// The order built as a screen's first walk builds it, beside std::sort over the same byte keys
// (made once, copied before each sort), both timed in every iteration.
void orderBuild(benchmark::State& state, const char* table, const char* key)
{
    Office& o = office(int(state.range(0)));
    const QString path = o.path(table);
    const data::OrderDef def{QStringLiteral("bench"), QString::fromLatin1(key), false, {}};
    std::vector<std::pair<std::string, int64_t>> keys;
    {
        auto file = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Shared, true);
        const data::OrderKey k(def, file->fields(), file->codePage());
        std::vector<char> rec(file->header().recordLength);
        for (uint32_t r = 1; r <= file->recordCount(); ++r) {
            file->readRecord(r, rec.data());
            std::string bytes;
            if (!k.appendDirect(bytes, rec.data()))
                state.SkipWithError("the key is not built from the record's bytes");
            keys.emplace_back(std::move(bytes), r);
        }
    }
    double buildMs = 0, sortMs = 0;
    for (auto _ : state) {
        auto c = std::make_unique<data::Cursor>(QStringLiteral("bench"), path, nullptr, false, true);
        c->addOrder(def);
        auto t = Clock::now();
        c->setOrder(def.tag);
        c->goTop();
        benchmark::DoNotOptimize(c->recno());
        const double build = msSince(t);
        auto copy = keys;
        t = Clock::now();
        std::sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) {
            const size_t n = std::min(a.first.size(), b.first.size());
            const int cmp = std::memcmp(a.first.data(), b.first.data(), n);
            if (cmp != 0)
                return cmp < 0;
            return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.second < b.second;
        });
        const double sort = msSince(t);
        benchmark::DoNotOptimize(copy.front().second);
        state.SetIterationTime(build / 1000.0);
        buildMs += build;
        sortMs += sort;
    }
    const double n = double(state.iterations());
    state.counters["build_ms"] = buildMs / n;
    state.counters["plain_sort_ms"] = sortMs / n;
    state.counters["x_sort"] = buildMs / sortMs;
    state.counters["limit_x"] = 1.5;
    state.counters["of_limit"] = buildMs / sortMs / 1.5;
}

void OrderBuildUpperRoadname(benchmark::State& state) { orderBuild(state, "oh1", "UPPER(roadname)"); }
BENCHMARK(OrderBuildUpperRoadname)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void OrderBuildDateTownshipRoad(benchmark::State& state)
{
    orderBuild(state, "oh1", "DTOS(oh1date)+UPPER(unit)+UPPER(roadname)");
}
BENCHMARK(OrderBuildDateTownshipRoad)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------- the crash entry screen

// The screen made and shown on its first form, its tables opened in a set of its own.
void OpenCrashEntryScreen(benchmark::State& state)
{
    Office& o = office(int(state.range(0)));
    (void)o;
    double total = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        {
            crashes::CrashEntryScreen screen;
            screen.show();
            QApplication::processEvents();
            const double ms = msSince(t);
            state.SetIterationTime(ms / 1000.0);
            total += ms;
        }
        QApplication::processEvents();
    }
    const double ms = total / double(state.iterations());
    if (state.range(0) <= 100000)
        limitCounters(state, ms, 150.0, "ms");
    else
        state.counters["figure_ms"] = ms;
}
BENCHMARK(OpenCrashEntryScreen)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------------------- pick-lists

int readPage(forms::PickListModel& model)
{
    int chars = 0;
    for (int r = 0; r < std::min(25, model.rowCount()); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            chars += model.data(model.index(r, c)).toString().size();
    return chars;
}

// The township list opened to its first page: first over a table nobody holds (the order is
// built), then while a screen holds the table in that order (the order is shared).
void pickList(benchmark::State& state, bool held)
{
    Office& o = office(int(state.range(0)));
    std::unique_ptr<data::Cursor> holder;
    if (held) {
        holder = std::make_unique<data::Cursor>(QStringLiteral("town"), o.path("town"),
                                                data::TableCatalog::instance().find(QStringLiteral("town")));
        holder->setOrder(QStringLiteral("tname"));
        holder->goTop();
        benchmark::DoNotOptimize(holder->recno()); // the screen shows its first record: the order is built
    }
    const forms::PickListDescription d = roads::gettwp();
    double total = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        forms::LookupContext c{o.runtime.shared(), o.runtime.globals(), QStringLiteral("btwp7"), nullptr};
        forms::PickListSession session(d, c);
        benchmark::DoNotOptimize(readPage(session.model()));
        const double ms = msSince(t);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    const double ms = total / double(state.iterations());
    limitCounters(state, ms, state.range(0) >= 1000000 ? 500.0 : 50.0, "ms");
}

void PickListFirstPage(benchmark::State& state) { pickList(state, false); }
BENCHMARK(PickListFirstPage)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

void PickListFirstPageOrderShared(benchmark::State& state) { pickList(state, true); }
BENCHMARK(PickListFirstPageOrderShared)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// -------------------------------------------------------------------------------- decoding

// Every field of every record decoded into one Value per field, reading each record where the
// table's read-ahead holds it, beside reading the file's bytes, both timed each iteration.
void fullDecode(benchmark::State& state, const QString& path)
{
    auto t = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Shared, true);
    const dbf::FieldList& f = t->fields();
    const dbf::CodePage& cp = t->codePage();
    const size_t fieldCount = f.size();
    std::vector<data::Value> row(fieldCount);
    std::vector<char> buf(1 << 20);
    double decodeMs = 0, readMs = 0;
    for (auto _ : state) {
        auto at = Clock::now();
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
        uint64_t total = 0;
        for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
            total += uint64_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
        readMs += msSince(at);
        at = Clock::now();
        const uint32_t n = t->refreshCount();
        for (uint32_t r = 1; r <= n; ++r) {
            const char* rec = t->recordView(r);
            for (size_t i = 0; i < fieldCount; ++i)
                if (!data::fieldvalue::isMemo(f[i]))
                    data::fieldvalue::readInto(row[i], rec, f[i], cp);
            benchmark::DoNotOptimize(row.front());
        }
        const double ms = msSince(at);
        decodeMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["read_bytes_ms"] = readMs / n;
    limitCounters(state, decodeMs / readMs, 2.0, "x");
    state.counters["record_bytes"] = t->header().recordLength;
    state.counters["fields"] = double(f.size());
}

// The wide table of 1,200-byte records (wide_crash_table.h), `rows` of them, made once per size
// in a scratch folder of its own: written in large runs, or appended record by record as an
// office's table grows. The two read back at very different speeds while the file's pages stay
// cached as they were written (small pages for small appends), so the floor of the decode line
// is measured on both.
QString wideTable(int rows, bool appendedOneByOne)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[{rows, appendedOneByOne}];
    const bool make = !dir;
    if (make)
        dir = std::make_unique<QTemporaryDir>();
    const QString path = QDir(dir->path()).filePath(QStringLiteral("wide.dbf"));
    if (!make)
        return path;
    std::mt19937 rng(7);
    const auto fill = [&](int i, char* p, const dbf::FieldList& f, const dbf::CodePage& cp) { widetable::fill(i, rng, p, f, cp); };
    if (!appendedOneByOne) {
        makeTable(fs::path(path.toStdString()), widetable::fields(), rows, fill);
        return path;
    }
    dbf::TableFile::create(fs::path(path.toStdString()), widetable::fields());
    auto t = dbf::TableFile::open(fs::path(path.toStdString()), dbf::OpenMode::Exclusive);
    for (int i = 0; i < rows; ++i) {
        QByteArray r = t->blankRecord();
        fill(i, r.data(), t->fields(), t->codePage());
        t->appendRecord(r.constData());
    }
    return path;
}

// The line of the office-scale table: 1,200-byte records, every field decoded. The second
// argument is 1 for the table appended record by record.
void FullDecodeWideRecords(benchmark::State& state)
{
    fullDecode(state, wideTable(int(state.range(0)), state.range(1) != 0));
}
BENCHMARK(FullDecodeWideRecords)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"records", "appended"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The crash form itself, a stricter measure: 586 bytes in many one- and two-character fields,
// so that the cost per field weighs more than the bytes.
void FullDecode(benchmark::State& state) { fullDecode(state, office(int(state.range(0))).path("oh1")); }
BENCHMARK(FullDecode)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Dialogs answered by script: a run that asked a question would wait for nobody.
    forms::Seams::install(std::make_unique<forms::ScriptedSeams>());
    return runBenchmarksWith<QApplication>(argc, argv);
}
