// The work lists whose rows pass a rule over a large table: the work code list with the
// application letter's rule read for every row, and the employee list with its fixed filter
// (initials present, not inactive), each over 100,000 rows of which a part is hidden; opening
// the list and reading its first page.
//
// Run from the build folder: bench/work_picklist_bench (a Release build gives the real figures).

#include "work/work_picklists.h"
#include "work/work_tables.h"

#include "forms/lookup_context.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_session.h"

#include "data/globals.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/decimal.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 25;

int fieldIndex(const dbf::FieldList& fields, const char* name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (QString::fromStdString(fields[i].name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

struct Fixture {
    QTemporaryDir dir;
    data::Runtime runtime;

    Fixture()
    {
        work::registerTables();
        data::Runtime::install(&runtime);
        runtime.globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        runtime.globals().set(QStringLiteral("cfi"), data::Value::text(dir.path() + QLatin1Char('/')));
        runtime.globals().set(QStringLiteral("curapp"), data::Value::text(QStringLiteral("F")));
        std::mt19937 rng(7);
        // Work codes: one in four hidden from the application F.
        write(work::workCodeSchema(), [&](char* p, const dbf::FieldList& f, const dbf::CodePage& cp, int i) {
            dbf::codec::writeText(p, f[size_t(fieldIndex(f, "opno"))], cp, QStringLiteral("C%1").arg(i));
            dbf::codec::writeNumber(p, f[size_t(fieldIndex(f, "opcode"))], dbf::Decimal::fromInt(int64_t(rng() % 99999)));
            dbf::codec::writeText(p, f[size_t(fieldIndex(f, "opdesc"))], cp, QStringLiteral("Work %1").arg(rng() % 100000));
            if (i % 4 == 0)
                dbf::codec::writeText(p, f[size_t(fieldIndex(f, "f"))], cp, QStringLiteral("N"));
        });
        // Employees: one in ten without initials, one in ten inactive.
        write(work::employeeSchema(), [&](char* p, const dbf::FieldList& f, const dbf::CodePage& cp, int i) {
            if (i % 10 != 0)
                dbf::codec::writeText(p, f[size_t(fieldIndex(f, "initial01"))], cp, QStringLiteral("%1").arg(rng() % 99999));
            dbf::codec::writeText(p, f[size_t(fieldIndex(f, "name01"))], cp, QStringLiteral("Employee %1").arg(i));
            if (i % 10 == 5)
                dbf::codec::writeText(p, f[size_t(fieldIndex(f, "inactive"))], cp, QStringLiteral("Y"));
        });
    }
    ~Fixture() { data::Runtime::install(nullptr); }

    template <typename Fill>
    void write(const data::TableSchema& schema, Fill fill)
    {
        const fs::path path = QDir(dir.path()).filePath(schema.name + QStringLiteral(".dbf")).toStdString();
        dbf::TableFile::create(path, schema.fields);
        auto t = dbf::TableFile::open(path, dbf::OpenMode::Exclusive);
        for (int i = 0; i < kRows; ++i) {
            QByteArray r = t->blankRecord();
            fill(r.data(), t->fields(), t->codePage(), i);
            t->appendRecord(r.data());
        }
    }

    forms::LookupContext context() { return {runtime.shared(), runtime.globals(), QStringLiteral("bopno"), nullptr}; }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

int readPage(forms::PickListModel& model)
{
    int chars = 0;
    for (int r = 0; r < kPage; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            chars += model.data(model.index(r, c)).toString().size();
    return chars;
}

void open(benchmark::State& state, const forms::PickListDescription& d)
{
    Fixture& fx = fixture();
    int rows = 0;
    for (auto _ : state) {
        forms::LookupContext c = fx.context();
        forms::PickListSession session(d, c);
        rows = session.model().rowCount();
        benchmark::DoNotOptimize(readPage(session.model()));
    }
    state.counters["rows"] = kRows;
    state.counters["listed"] = rows;
}

void OpenWorkCodeListByApplication(benchmark::State& state) { open(state, work::getopno()); }
BENCHMARK(OpenWorkCodeListByApplication)->Unit(benchmark::kMillisecond);

void OpenEmployeeListByName(benchmark::State& state) { open(state, work::getemp2n()); }
BENCHMARK(OpenEmployeeListByName)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
