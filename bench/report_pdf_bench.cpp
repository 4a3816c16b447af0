// A road listing of 5,000 sections to PDF: one line per section, grouped by township with a
// subtotal per township, a page header and a "Page n of N" footer (so the layout is laid out
// twice). Measured apart: laying the pages out, painting them into the PDF with the document
// information written, and the whole run.
//
// Run from the build folder: bench/report_pdf_bench (a Release build gives the real figures).

#include "data/globals.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"
#include "report/layout_reader.h"
#include "report/paginator.h"
#include "report/pdf_output.h"

#include <benchmark/benchmark.h>
#include "gui_bench_main.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 5000;

const char* const kLayout = R"json({
  "title": "Road Master File",
  "variables": [ { "name": "twpmiles", "expr": "length", "calc": "sum", "reset": "township" },
                 { "name": "miles", "expr": "length", "calc": "sum" } ],
  "groups": [ { "name": "township", "expr": "twp",
                "header": { "height": 8, "elements": [
                  { "type": "field", "x": 0, "y": 2, "w": 120, "h": 5, "expr": "'Township ' + twp", "font": { "bold": true } } ] },
                "footer": { "height": 7, "elements": [
                  { "type": "line", "x": 120, "y": 0.5, "w": 65, "h": 0 },
                  { "type": "field", "x": 120, "y": 1, "w": 65, "h": 5, "expr": "twpmiles", "decimals": 3, "align": "right" } ] } } ],
  "bands": {
    "pageHeader": { "height": 16, "elements": [
      { "type": "field", "x": 0, "y": 0, "w": 120, "h": 5, "expr": "cfcompany", "font": { "bold": true } },
      { "type": "text", "x": 0, "y": 6, "w": 185, "h": 7, "text": "Road Master File", "align": "center", "font": { "size": 13, "bold": true } },
      { "type": "line", "x": 0, "y": 15, "w": 185, "h": 0, "lineWidth": 0.4 } ] },
    "detail": { "height": 5, "stripe": "#f3f5f8", "elements": [
      { "type": "field", "x": 2, "y": 0, "w": 20, "h": 5, "expr": "route" },
      { "type": "field", "x": 24, "y": 0, "w": 70, "h": 5, "expr": "TRIM(roadname)" },
      { "type": "field", "x": 96, "y": 0, "w": 20, "h": 5, "expr": "twp" },
      { "type": "field", "x": 120, "y": 0, "w": 65, "h": 5, "expr": "length", "decimals": 3, "align": "right" } ] },
    "summary": { "height": 8, "elements": [
      { "type": "field", "x": 120, "y": 2, "w": 65, "h": 5, "expr": "miles", "decimals": 3, "thousands": true, "align": "right", "font": { "bold": true } } ] },
    "pageFooter": { "height": 6, "elements": [
      { "type": "field", "x": 125, "y": 1, "w": 60, "h": 5, "expr": "'Page ' + LTRIM(STR(_pageno)) + ' of ' + LTRIM(STR(_pagetotal))", "align": "right" } ] }
  }
})json";

struct Fixture {
    QTemporaryDir dir;
    data::Runtime runtime;
    data::Cursor* roads = nullptr;
    report::Layout layout;

    Fixture()
    {
        data::Runtime::install(&runtime);
        runtime.globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        runtime.globals().set(QStringLiteral("cfi"), data::Value::text(dir.path() + QLatin1Char('/')));
        runtime.globals().set(QStringLiteral("cfcompany"), data::Value::text(QStringLiteral("Halvorn County Engineer")));
        const QString path = QDir(dir.path()).filePath(QStringLiteral("rdmast.dbf"));
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("route", 7), dbf::FieldDef::character("roadname", 32),
                                dbf::FieldDef::character("twp", 3), dbf::FieldDef::numeric("length", 8, 3)});
        {
            auto t = dbf::TableFile::open(fs::path(path.toStdString()), dbf::OpenMode::Exclusive);
            const dbf::FieldList& f = t->fields();
            const dbf::CodePage& cp = t->codePage();
            for (int i = 0; i < kRows; ++i) {
                QByteArray r = t->blankRecord();
                char* p = r.data();
                dbf::codec::writeText(p, f[0], cp, QStringLiteral("T-%1").arg(i + 1));
                dbf::codec::writeText(p, f[1], cp, QStringLiteral("Township Road %1").arg(i + 1));
                dbf::codec::writeText(p, f[2], cp, QStringLiteral("%1").arg(i * 20 / kRows, 3, 10, QLatin1Char('0')));
                dbf::codec::writeNumber(p, f[3], dbf::Decimal::fromUnits(1000 * (i % 7) + i % 1000, 3));
                t->appendRecord(r.constData());
            }
        }
        roads = &runtime.shared().openPath(QStringLiteral("rdmast"), path);
        layout = report::LayoutReader::read(QByteArray(kLayout), QStringLiteral("bench"), dir.path());
    }
    ~Fixture()
    {
        runtime.shared().closeAll();
        data::Runtime::install(nullptr);
    }

    report::ReportSource source() { return {&runtime.shared(), roads, {}}; }
    QString target() const { return QDir(dir.path()).filePath(QStringLiteral("RDMAST.pdf")); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void LayOutPages(benchmark::State& state)
{
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        const report::Document doc = report::Paginator::run(f.layout, f.source());
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(LayOutPages)->Unit(benchmark::kMillisecond);

void PaintPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    const report::Document doc = report::Paginator::run(f.layout, f.source());
    report::PdfOptions options;
    options.target = f.target();
    options.creator = QStringLiteral("Halvorn County Engineer");
    for (auto _ : state)
        report::writePdf(doc, options);
    state.counters["pages"] = doc.pageCount();
    state.counters["kB"] = double(QFileInfo(f.target()).size()) / 1024.0;
}
BENCHMARK(PaintPdf)->Unit(benchmark::kMillisecond);

void ListingToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    report::PdfOptions options;
    options.target = f.target();
    options.creator = QStringLiteral("Halvorn County Engineer");
    for (auto _ : state)
        report::writePdf(report::Paginator::run(f.layout, f.source()), options);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ListingToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWith<QGuiApplication>(argc, argv);
}
