// A pick-list over a table of 100,000 rows in a non-natural order (the township list in name
// order, over names written in random order): opening the list and showing its first page,
// with and without its window, and a page read in the middle of the list.
//
// Run from the build folder: bench/picklist_bench (a Release build gives the real figures).

#include "forms/lookup_context.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_session.h"

#include "roads/road_tables.h"
#include "roads/township_picklists.h"

#include "data/globals.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <benchmark/benchmark.h>
#include "gui_bench_main.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 25; // rows a list window shows at once

// The township table with kRows rows in a scratch data folder, and a runtime pointing at it.
struct Fixture {
    QTemporaryDir dir;
    data::Runtime runtime;

    Fixture()
    {
        data::TableCatalog::instance().add(roads::townshipSchema());
        data::Runtime::install(&runtime);
        runtime.globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        runtime.globals().set(QStringLiteral("cfi"), data::Value::text(dir.path() + QLatin1Char('/')));
        runtime.globals().declare(QStringLiteral("btwp7"), data::Value::text(QString()));
        const fs::path path = QDir(dir.path()).filePath(QStringLiteral("town.dbf")).toStdString();
        dbf::TableFile::create(path, roads::townshipSchema().fields);
        auto t = dbf::TableFile::open(path, dbf::OpenMode::Exclusive);
        const dbf::FieldList& f = t->fields();
        const dbf::CodePage& cp = t->codePage();
        std::mt19937 rng(11);
        for (int i = 0; i < kRows; ++i) {
            QByteArray r = t->blankRecord();
            char* p = r.data();
            dbf::codec::writeText(p, f[0], cp, QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
            dbf::codec::writeText(p, f[1], cp, QStringLiteral("Township %1").arg(rng() % 1000000, 7, 10, QLatin1Char('0')));
            dbf::codec::writeText(p, f[6], cp, QStringLiteral("City %1").arg(rng() % 500));
            dbf::codec::writeText(p, f[7], cp, QStringLiteral("OH"));
            dbf::codec::writeText(p, f[8], cp, QStringLiteral("4%1").arg(rng() % 10000, 4, 10, QLatin1Char('0')));
            t->appendRecord(p);
        }
    }
    ~Fixture() { data::Runtime::install(nullptr); }

    forms::LookupContext context()
    {
        return {runtime.shared(), runtime.globals(), QStringLiteral("btwp7"), nullptr};
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

int readPage(forms::PickListModel& model, int first)
{
    int chars = 0;
    for (int r = first; r < first + kPage; ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            chars += model.data(model.index(r, c)).toString().size();
    }
    return chars;
}

// The list's table opened, its name order built over every row, and the first page read.
void OpenListFirstPage(benchmark::State& state)
{
    Fixture& fx = fixture();
    const forms::PickListDescription d = roads::gettwp();
    for (auto _ : state) {
        forms::LookupContext c = fx.context();
        forms::PickListSession session(d, c);
        benchmark::DoNotOptimize(readPage(session.model(), 0));
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(OpenListFirstPage)->Unit(benchmark::kMillisecond);

// The same with the window: the dialog built and its first page painted.
void OpenListWindowFirstPage(benchmark::State& state)
{
    Fixture& fx = fixture();
    const forms::PickListDescription d = roads::gettwp();
    for (auto _ : state) {
        forms::LookupContext c = fx.context();
        forms::PickListSession session(d, c);
        forms::PickListDialog dialog(session);
        const QPixmap shot = dialog.grab();
        benchmark::DoNotOptimize(shot.width());
    }
}
BENCHMARK(OpenListWindowFirstPage)->Unit(benchmark::kMillisecond);

// A page far down an open list, read afresh (as after a jump with the scroll bar).
void ReadPageInTheMiddle(benchmark::State& state)
{
    Fixture& fx = fixture();
    forms::LookupContext c = fx.context();
    forms::PickListSession session(roads::gettwp(), c);
    std::mt19937 rng(5);
    for (auto _ : state) {
        session.model().reload();
        benchmark::DoNotOptimize(readPage(session.model(), int(rng() % (kRows - kPage))));
    }
}
BENCHMARK(ReadPageInTheMiddle)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWith<QApplication>(argc, argv);
}
