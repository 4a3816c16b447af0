// The table engine over a table the size of the crash table: 100,000 records of 1,200 bytes
// (wide_crash_table.h).
// Every figure is in records (or seeks) per second, so that the scans can be set beside
// reading the file's bytes (ReadFileBytes, CatFile) and beside python3-dbfread decoding the
// same file (DbfreadFullDecode).
//
// Run from the build folder: bench/table_engine_bench (a Release build gives the real figures).

#include "data/cursor.h"
#include "data/expression.h"
#include "data/field_value.h"
#include "data/table_schema.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <benchmark/benchmark.h>
#include "wide_crash_table.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 100000;

// A table of kRecords records, made once per run in a scratch folder.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    data::TableSchema schema;

    Fixture() {
        path = QDir(dir.path()).filePath("crash.dbf");
        schema.name = "crash";
        schema.fields = widetable::fields();
        schema.orders = {{"roadname", "UPPER(roadname)", false, {}}, {"reportno", "reportno", false, {}}};
        dbf::TableFile::create(fs::path(path.toStdString()), schema.fields);
        auto t = dbf::TableFile::open(fs::path(path.toStdString()), dbf::OpenMode::Exclusive);
        std::mt19937 rng(7);
        const dbf::FieldList& f = t->fields();
        const dbf::CodePage& cp = t->codePage();
        for (int i = 0; i < kRecords; ++i) {
            QByteArray r = t->blankRecord();
            char* p = r.data();
            widetable::fill(i, rng, p, f, cp);
            t->appendRecord(p);
        }
    }
    fs::path file() const { return fs::path(path.toStdString()); }
    uint64_t bytes() const { return fs::file_size(file()); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void perRecord(benchmark::State& state, int64_t perIteration) {
    state.counters["records/s"] =
        benchmark::Counter(double(perIteration), benchmark::Counter::kIsIterationInvariantRate);
}

// ---- the floor: the file's bytes ----

void ReadFileBytes(benchmark::State& state) {
    const Fixture& fx = fixture();
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(fx.path.toLocal8Bit().constData(), O_RDONLY);
        uint64_t total = 0;
        for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
            total += uint64_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    perRecord(state, kRecords);
    state.SetBytesProcessed(int64_t(state.iterations() * fx.bytes()));
}
BENCHMARK(ReadFileBytes)->UseRealTime()->Unit(benchmark::kMillisecond);

void CatFile(benchmark::State& state) {
    const Fixture& fx = fixture();
    const std::string command = "cat '" + fx.path.toStdString() + "' > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    perRecord(state, kRecords);
}
BENCHMARK(CatFile)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- opening ----

void OpenTable(benchmark::State& state) {
    const Fixture& fx = fixture();
    for (auto _ : state) {
        auto t = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared, /*readOnly=*/true);
        benchmark::DoNotOptimize(t->recordCount());
    }
}
BENCHMARK(OpenTable)->UseRealTime()->Unit(benchmark::kMicrosecond);

void OpenCursor(benchmark::State& state) {
    Fixture& fx = fixture();
    for (auto _ : state) {
        data::Cursor c("crash", fx.path, &fx.schema, false, /*readOnly=*/true);
        benchmark::DoNotOptimize(c.recordCount());
    }
}
BENCHMARK(OpenCursor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- scans ----

// Three fields per record straight from the record bytes: a text, a number and a date.
void ScanThreeFieldsFile(benchmark::State& state) {
    const Fixture& fx = fixture();
    auto t = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared, true);
    const dbf::FieldList& f = t->fields();
    std::vector<char> rec(t->header().recordLength);
    for (auto _ : state) {
        const uint32_t n = t->refreshCount();
        int64_t killed = 0;
        for (uint32_t r = 1; r <= n; ++r) {
            t->readRecord(r, rec.data());
            benchmark::DoNotOptimize(dbf::codec::readText(rec.data(), f[2], t->codePage()));
            killed += dbf::codec::readNumber(rec.data(), f[7])->units();
            benchmark::DoNotOptimize(dbf::codec::readDate(rec.data(), f[4]));
        }
        benchmark::DoNotOptimize(killed);
    }
    perRecord(state, kRecords);
}
BENCHMARK(ScanThreeFieldsFile)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same through a cursor, as screens and reports read: natural order, deleted hidden.
void ScanThreeFieldsCursor(benchmark::State& state) {
    Fixture& fx = fixture();
    data::Cursor c("crash", fx.path, &fx.schema, false, true);
    const int road = c.fieldIndex("roadname"), killed = c.fieldIndex("killed"), date = c.fieldIndex("crashdate");
    for (auto _ : state) {
        for (c.goTop(); !c.eof(); c.skip()) {
            benchmark::DoNotOptimize(c.value(road));
            benchmark::DoNotOptimize(c.value(killed));
            benchmark::DoNotOptimize(c.value(date));
        }
    }
    perRecord(state, kRecords);
}
BENCHMARK(ScanThreeFieldsCursor)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every field of every record decoded into a value, one Value per field reused from record to
// record, as a caller reading a table row by row holds them; each record is decoded where the
// table's read-ahead holds it.
void ScanDecodeEveryField(benchmark::State& state) {
    const Fixture& fx = fixture();
    auto t = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared, true);
    const dbf::FieldList& f = t->fields();
    const dbf::CodePage& cp = t->codePage();
    std::vector<data::Value> row(f.size());
    for (auto _ : state) {
        const uint32_t n = t->refreshCount();
        for (uint32_t r = 1; r <= n; ++r) {
            const char* rec = t->recordView(r);
            for (size_t i = 0; i < f.size(); ++i) {
                data::fieldvalue::readInto(row[i], rec, f[i], cp);
                benchmark::DoNotOptimize(row[i]);
            }
        }
    }
    perRecord(state, kRecords);
    state.counters["fields"] = double(f.size());
}
BENCHMARK(ScanDecodeEveryField)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same with a new Value for every field of every record.
void ScanDecodeEveryFieldNewValues(benchmark::State& state) {
    const Fixture& fx = fixture();
    auto t = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared, true);
    const dbf::FieldList& f = t->fields();
    const dbf::CodePage& cp = t->codePage();
    for (auto _ : state) {
        const uint32_t n = t->refreshCount();
        for (uint32_t r = 1; r <= n; ++r) {
            const char* rec = t->recordView(r);
            for (const dbf::FieldDef& field : f)
                benchmark::DoNotOptimize(data::fieldvalue::read(rec, field, cp));
        }
    }
    perRecord(state, kRecords);
    state.counters["fields"] = double(f.size());
}
BENCHMARK(ScanDecodeEveryFieldNewValues)->UseRealTime()->Unit(benchmark::kMillisecond);

// python3-dbfread decoding every field of the same file, timed around its loop only (not the
// interpreter's start).
void DbfreadFullDecode(benchmark::State& state) {
    const Fixture& fx = fixture();
    const std::string command = "/usr/bin/python3 -c \"import sys, time\n"
                                "from dbfread import DBF\n"
                                "t = time.perf_counter()\n"
                                "n = sum(1 for r in DBF(sys.argv[1]))\n"
                                "print(n, time.perf_counter() - t)\" '"
        + fx.path.toStdString() + "' 2>/dev/null";
    for (auto _ : state) {
        FILE* p = ::popen(command.c_str(), "r");
        long n = 0;
        double seconds = 0;
        const bool read = p && std::fscanf(p, "%ld %lf", &n, &seconds) == 2;
        if (p)
            ::pclose(p);
        if (!read || n != kRecords) {
            state.SkipWithError("python3-dbfread did not run (is python3-dbfread installed?)");
            return;
        }
        state.SetIterationTime(seconds);
    }
    perRecord(state, kRecords);
}
BENCHMARK(DbfreadFullDecode)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- orders and seeks ----

// Building an order on a text key when it is first set.
void BuildTextOrder(benchmark::State& state) {
    Fixture& fx = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<data::Cursor>("crash", fx.path, &fx.schema, false, true);
        state.ResumeTiming();
        c->setOrder("roadname");
        c->goTop();
        benchmark::DoNotOptimize(c->recno());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    perRecord(state, kRecords);
}
BENCHMARK(BuildTextOrder)->UseRealTime()->Unit(benchmark::kMillisecond);

void SeekInOrder(benchmark::State& state) {
    Fixture& fx = fixture();
    data::Cursor c("crash", fx.path, &fx.schema, false, true);
    c.setOrder("reportno");
    std::mt19937 rng(11);
    constexpr int kSeeks = 1000;
    std::vector<data::Value> keys;
    for (int i = 0; i < kSeeks; ++i)
        keys.push_back(data::Value::text(QString("%1").arg(int(rng() % kRecords), 10, 10, QChar('0'))));
    int64_t found = 0;
    for (auto _ : state) {
        for (const data::Value& k : keys)
            found += c.seek(k, false, true) ? 1 : 0;
    }
    if (found != int64_t(state.iterations()) * kSeeks)
        state.SkipWithError("a seek missed a key that is there");
    state.counters["seeks/s"] = benchmark::Counter(double(kSeeks), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SeekInOrder)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- filters ----

void FilterFiveClauses(benchmark::State& state) {
    Fixture& fx = fixture();
    data::Cursor c("crash", fx.path, &fx.schema, false, true);
    const QString filter =
        "severity >= 2 AND killed = 0 AND weather = 'RN' AND crashdate >= {^2018-01-01} AND NOT hitrun";
    int64_t passed = 0;
    for (auto _ : state) {
        c.setFilterExpression(filter, data::EvalContext{});
        passed = c.count();
        c.clearFilter();
    }
    if (passed == 0 || passed == kRecords)
        state.SkipWithError("the filter should pass some records and not others");
    perRecord(state, kRecords);
    state.counters["passed"] = double(passed);
}
BENCHMARK(FilterFiveClauses)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- reads and rewrites beside other users ----

// Records read at random from a shared open, each from the file (a block of a few records),
// as a browse jumping about or a lookup reads them; each read waits for no writer.
void ReadRandomRecords(benchmark::State& state) {
    Fixture& fx = fixture();
    auto t = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared, true);
    std::mt19937 rng(5);
    constexpr int kReads = 10000;
    std::vector<uint32_t> recnos;
    for (int i = 0; i < kReads; ++i)
        recnos.push_back(1 + rng() % kRecords);
    std::vector<char> record(t->header().recordLength);
    for (auto _ : state) {
        for (uint32_t r : recnos) {
            t->refreshCount(); // forget the block: read the file again
            t->readRecord(r, record.data());
        }
        benchmark::DoNotOptimize(record.data());
    }
    perRecord(state, kReads);
}
BENCHMARK(ReadRandomRecords)->UseRealTime()->Unit(benchmark::kMillisecond);

// Records rewritten in place under their lock from a shared open, as a commit writes them.
void RewriteRecords(benchmark::State& state) {
    Fixture& fx = fixture();
    auto t = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared);
    constexpr int kWrites = 10000;
    for (auto _ : state) {
        for (uint32_t r = 1; r <= uint32_t(kWrites); ++r) {
            if (!t->lockRecord(r)) {
                state.SkipWithError("a record lock was refused");
                return;
            }
            const QByteArray record = t->readRecord(r);
            t->writeRecord(r, record.constData());
            t->unlockRecord(r);
        }
    }
    perRecord(state, kWrites);
}
BENCHMARK(RewriteRecords)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- appends ----

// Appends under the shared-use protocol (header lock, recount, record, end byte, count) to a
// fresh copy's end.
void AppendRecords(benchmark::State& state) {
    Fixture& fx = fixture();
    const int n = int(state.range(0));
    const fs::path target = fs::path(fx.dir.path().toStdString()) / "append.dbf";
    for (auto _ : state) {
        state.PauseTiming();
        dbf::TableFile::drop(target);
        dbf::TableFile::create(target, fx.schema.fields);
        auto t = dbf::TableFile::open(target);
        QByteArray src;
        {
            auto s = dbf::TableFile::open(fx.file(), dbf::OpenMode::Shared, true);
            src = s->readRecord(1);
        }
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            t->appendRecord(src.constData());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    dbf::TableFile::drop(target);
    perRecord(state, n);
}
BENCHMARK(AppendRecords)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Appends through a cursor, unbuffered, setting five fields of each new record, as an import
// or the first-start seeding does.
void AppendThroughCursor(benchmark::State& state) {
    Fixture& fx = fixture();
    const int n = int(state.range(0));
    const QString target = QDir(fx.dir.path()).filePath("cursor_append.dbf");
    for (auto _ : state) {
        state.PauseTiming();
        dbf::TableFile::drop(fs::path(target.toStdString()));
        dbf::TableFile::create(fs::path(target.toStdString()), fx.schema.fields);
        auto c = std::make_unique<data::Cursor>("append", target, &fx.schema);
        const int report = c->fieldIndex("reportno"), road = c->fieldIndex("roadname"),
                  date = c->fieldIndex("crashdate"), killed = c->fieldIndex("killed"), weather = c->fieldIndex("weather");
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            c->appendBlank();
            c->setValue(report, data::Value::text(QString::number(i)));
            c->setValue(road, data::Value::text("Main Street"));
            c->setValue(date, data::Value::date(QDate(2024, 5, 1)));
            c->setValue(killed, data::Value::number(0));
            c->setValue(weather, data::Value::text("CL"));
        }
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    dbf::TableFile::drop(fs::path(target.toStdString()));
    perRecord(state, n);
}
BENCHMARK(AppendThroughCursor)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
