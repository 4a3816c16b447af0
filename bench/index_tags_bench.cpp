// Keeping a table's structural index current: 100,000 appends to a table whose index has three
// tags (a text key, a number and a date-and-text key, each computed by the expression language
// from the record's bytes), and 10,000 edits of a key field in that table, each set beside the
// same work on the same table without an index.
//
// Run from the build folder: bench/index_tags_bench (a Release build gives the real figures).

#include "data/index_tags.h"
#include "data/table_schema.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <random>

namespace {

constexpr int kAppends = 100000;
constexpr int kEdits = 10000;

data::TableSchema roadsSchema(bool indexed)
{
    data::TableSchema s;
    s.name = QStringLiteral("roads");
    s.fields = {dbf::FieldDef::character("NAME", 30), dbf::FieldDef::character("ROUTE", 8),
                dbf::FieldDef::numeric("LEN", 9, 3), dbf::FieldDef::date("BUILT"),
                dbf::FieldDef::character("NOTES", 120)};
    if (indexed)
        s.orders = {{QStringLiteral("name"), QStringLiteral("UPPER(name)")},
                    {QStringLiteral("len"), QStringLiteral("len")},
                    {QStringLiteral("built"), QStringLiteral("DTOS(built)+UPPER(route)")}};
    return s;
}

// A table made as the program makes it, opened as the program opens it.
std::unique_ptr<dbf::TableFile> makeTable(const QTemporaryDir& dir, bool indexed)
{
    const data::TableSchema s = roadsSchema(indexed);
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("roads.dbf")).toStdString();
    dbf::CreateOptions options;
    options.indexTags = data::indexTagsOf(s);
    dbf::TableFile::create(path, s.fields, options);
    return data::openTableFile(path);
}

void fill(dbf::TableFile& t, QByteArray& record, std::mt19937& random)
{
    const dbf::FieldList& f = t.fields();
    dbf::codec::writeText(record.data(), f[0], t.codePage(), QStringLiteral("Road %1").arg(random() % 1000000));
    dbf::codec::writeText(record.data(), f[1], t.codePage(), QStringLiteral("SR%1").arg(random() % 900));
    dbf::codec::writeNumber(record.data(), f[2], dbf::Decimal::fromUnits(int64_t(random() % 99999999), 3));
    dbf::codec::writeDate(record.data(), f[3], QDate(1950, 1, 1).addDays(int64_t(random() % 27000)));
}

void BM_Appends(benchmark::State& state)
{
    const bool indexed = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto table = makeTable(dir, indexed);
        QByteArray record = table->blankRecord();
        std::mt19937 random(23);
        state.ResumeTiming();
        for (int i = 0; i < kAppends; ++i) {
            fill(*table, record, random);
            table->appendRecord(record.constData());
        }
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAppends);
    state.SetLabel(indexed ? "three tags" : "no index");
}

void BM_KeyEdits(benchmark::State& state)
{
    const bool indexed = state.range(0) != 0;
    QTemporaryDir dir;
    auto table = makeTable(dir, indexed);
    QByteArray record = table->blankRecord();
    std::mt19937 random(23);
    for (int i = 0; i < kAppends; ++i) {
        fill(*table, record, random);
        table->appendRecord(record.constData());
    }
    const dbf::FieldDef& name = table->fields()[0];
    for (auto _ : state) {
        for (int i = 0; i < kEdits; ++i) {
            const uint32_t recno = 1 + uint32_t(random() % kAppends);
            table->lockRecord(recno);
            table->readRecord(recno, record.data());
            dbf::codec::writeText(record.data(), name, table->codePage(), QStringLiteral("Edited %1").arg(random() % 1000000));
            table->writeRecord(recno, record.constData());
            table->unlockRecord(recno);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEdits);
    state.SetLabel(indexed ? "three tags" : "no index");
}

BENCHMARK(BM_Appends)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyEdits)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
