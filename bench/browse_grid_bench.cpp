// The crash browse grid over 100,000 forms: "Browse/New Filter" with three ranges (crash date,
// road name, severity) sets the filter and the road-name order, and the grid window opens and
// paints its first page. Also the filter and order alone, the grid alone over the filtered
// table, and a seek as typed.
//
// Run from the build folder: bench/browse_grid_bench (a Release build gives the real figures).

#include "crashes/crash_browse_filter.h"
#include "crashes/crash_fields.h"
#include "crashes/crash_tables.h"

#include "data/cursor.h"
#include "data/expression.h"
#include "data/globals.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"
#include "forms/browse_filter_buttons.h"
#include "frame/browse_grid_window.h"
#include "frame/browse_layouts.h"

#include <benchmark/benchmark.h>
#include "gui_bench_main.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kForms = 100000;

struct CrashFolder {
    QTemporaryDir dir;
    data::Runtime runtime;
    std::vector<forms::GridColumn> columns;

    CrashFolder()
    {
        data::TableCatalog::instance().clear();
        crashes::registerTables();
        data::Runtime::install(&runtime);
        frame::BrowseLayouts::setFile(QDir(dir.path()).filePath(QStringLiteral("layouts.ini")));
        write();
        runtime.shared().openPath(QStringLiteral("oh1"), path());
        runtime.shared().select(QStringLiteral("oh1"));
        // The columns the crash entry screen captions: every field it shows but the memos.
        for (const crashes::CrashField& f : crashes::crashFields()) {
            if (f.page == crashes::CrashPage::Hidden || f.kind == crashes::FieldKind::Memo || f.label.isEmpty())
                continue;
            QString caption = f.label;
            while (caption.endsWith(QLatin1Char(':')))
                caption.chop(1);
            columns.push_back({f.name, caption, 40 + 8 * std::min(f.width, 30)});
        }
    }
    ~CrashFolder()
    {
        runtime.shared().closeAll();
        data::Runtime::install(nullptr);
    }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("oh1.dbf")); }
    data::Cursor& oh1() { return runtime.shared().cursor(QStringLiteral("oh1")); }

    void write()
    {
        const dbf::FieldList fields = crashes::crashSchema().fields;
        dbf::TableFile::create(path().toStdString(), fields);
        auto file = dbf::TableFile::open(path().toStdString(), dbf::OpenMode::Exclusive);
        const dbf::FieldList& f = file->fields();
        const dbf::CodePage& cp = file->codePage();
        auto at = [&f](const char* name) -> const dbf::FieldDef& {
            for (const dbf::FieldDef& d : f)
                if (QString::fromStdString(d.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return d;
            std::abort();
        };
        std::mt19937 random(20240517);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const QByteArray blank = file->blankRecord();
        for (int form = 0; form < kForms; ++form) {
            QByteArray r = blank;
            auto text = [&](const char* name, const QString& v) { dbf::codec::writeText(r.data(), at(name), cp, v, true); };
            text("reportno", QStringLiteral("%1").arg(form / 2, 8, 10, QLatin1Char('0')));
            dbf::codec::writeNumber(r.data(), at("hpreccnt"), dbf::Decimal::fromInt(1 + form % 2));
            dbf::codec::writeDate(r.data(), at("oh1date"), QDate(2019, 1, 1).addDays(pick(5 * 365)));
            text("roadname", QStringLiteral("ROAD %1").arg(pick(400), 3, 10, QLatin1Char('0')));
            text("route", pick(3) == 0 ? QStringLiteral("SR %1").arg(pick(90)) : QString());
            text("unit", QStringLiteral("T%1").arg(pick(12), 2, 10, QLatin1Char('0')));
            text("agent", pick(2) ? QStringLiteral("OHSP") : QStringLiteral("HCSO"));
            text("severe", QString::number(1 + pick(3)));
            text("dui_a", QString::number(1 + pick(6)));
            text("dui_b", QString::number(1 + pick(6)));
            dbf::codec::writeNumber(r.data(), at("veped"), dbf::Decimal::fromInt(2));
            file->appendRecord(r.constData());
        }
        file->flush();
    }

    // Three ranges from their defaults: crashes from 2021 on, road names up to ROAD 199,
    // severity up to 2.
    void setThreeRanges()
    {
        data::Globals& g = runtime.globals();
        crashes::declareCrashBrowseVariables(g);
        g.set(QStringLiteral("bindate7"), data::Value::date(QDate(2021, 1, 1)));
        g.set(QStringLiteral("erdname7"), data::Value::text(QStringLiteral("ROAD 199").leftJustified(32)));
        g.set(QStringLiteral("severee7"), data::Value::text(QStringLiteral("2")));
    }
    frame::BrowseGridOptions options() const
    {
        frame::BrowseGridOptions o;
        o.title = QStringLiteral("OH-1 Crash Master File");
        o.columns = columns;
        o.editable = true;
        o.deletionMarks = true;
        o.layout = crashes::crashBrowseLayout();
        return o;
    }
    // The grid as the user first sees it: placed, laid out and its first page painted.
    void showFirstPage()
    {
        frame::BrowseGridWindow window(oh1(), options());
        window.resize(1200, 900);
        window.show();
        QPixmap page = window.grid()->viewport()->grab();
        benchmark::DoNotOptimize(page);
        window.done(0);
    }
};

CrashFolder& folder()
{
    static CrashFolder f;
    return f;
}

// The whole of "Browse/New Filter": the filter and order set, the grid opened on its first page.
void BM_CrashBrowseNewFilterFirstPage(benchmark::State& state)
{
    CrashFolder& f = folder();
    f.setThreeRanges();
    data::Workspace& ws = f.runtime.shared();
    const QString condition = crashes::crashBrowseCondition(f.runtime.globals());
    const QString tag = crashes::crashBrowseOrderTag(f.runtime.globals());
    int64_t rows = 0;
    for (auto _ : state) {
        forms::applyBrowseButton(f.oh1(), forms::BrowseButton::NewFilter, tag, condition, ws.context(QStringLiteral("oh1")));
        f.showFirstPage();
        rows = f.oh1().count();
    }
    state.counters["forms shown"] = double(rows);
}
BENCHMARK(BM_CrashBrowseNewFilterFirstPage)->Unit(benchmark::kMillisecond);

// The filter and order alone, with the records that pass counted in that order: what the
// grid's rows and record count need before a row is shown.
void BM_CrashBrowseNewFilterView(benchmark::State& state)
{
    CrashFolder& f = folder();
    f.setThreeRanges();
    const QString condition = crashes::crashBrowseCondition(f.runtime.globals());
    const QString tag = crashes::crashBrowseOrderTag(f.runtime.globals());
    for (auto _ : state) {
        forms::applyBrowseButton(f.oh1(), forms::BrowseButton::NewFilter, tag, condition,
                                 f.runtime.shared().context(QStringLiteral("oh1")));
        benchmark::DoNotOptimize(f.oh1().viewRecords().size());
    }
}
BENCHMARK(BM_CrashBrowseNewFilterView)->Unit(benchmark::kMillisecond);

// The grid alone, over the table as the filter left it (Browse/Previous Filter).
void BM_CrashBrowseGridFirstPage(benchmark::State& state)
{
    CrashFolder& f = folder();
    f.setThreeRanges();
    forms::applyBrowseButton(f.oh1(), forms::BrowseButton::NewFilter, crashes::crashBrowseOrderTag(f.runtime.globals()),
                             crashes::crashBrowseCondition(f.runtime.globals()),
                             f.runtime.shared().context(QStringLiteral("oh1")));
    for (auto _ : state)
        f.showFirstPage();
}
BENCHMARK(BM_CrashBrowseGridFirstPage)->Unit(benchmark::kMillisecond);

// A type-ahead seek in the road-name order and the grid's move to that row.
void BM_CrashBrowseGridSeek(benchmark::State& state)
{
    CrashFolder& f = folder();
    f.setThreeRanges();
    forms::applyBrowseButton(f.oh1(), forms::BrowseButton::NewFilter, crashes::crashBrowseOrderTag(f.runtime.globals()),
                             crashes::crashBrowseCondition(f.runtime.globals()),
                             f.runtime.shared().context(QStringLiteral("oh1")));
    frame::BrowseGridWindow window(f.oh1(), f.options());
    window.resize(1200, 900);
    window.show();
    int n = 0;
    for (auto _ : state) {
        const bool found = window.seek(QStringLiteral("ROAD %1").arg(n++ % 200, 3, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(found);
    }
    window.done(0);
}
BENCHMARK(BM_CrashBrowseGridSeek)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWith<QApplication>(argc, argv);
}
