// A road listing to PDF: one line per section, grouped by township with a subtotal per
// township, a page header and a "Page n of N" footer (so the layout is laid out twice), over
// 5,000 to 100,000 sections. Measured apart: laying the pages out whole, painting a laid-out
// report into the PDF, and the two whole runs: laid out whole and then painted (every page
// kept), and painted page by page as the pages are laid out (only the page being laid out
// kept). "peakMB" is how far the process's resident memory rose above where it stood when
// the run began, "heapMB" how far the heap in use rose (sampled every 500 rows while the
// pages are painted one by one); "pages" the report's page count.
//
// Run from the build folder: bench/report_pdf_bench (a Release build gives the real figures).

#include "roads/road_tables.h"

#include "data/globals.h"
#include "data/runtime.h"
#include "data/shipped_data.h"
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
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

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

// Resident memory in kB: now, and its peak since the peak was last reset.
long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// Starts measuring how far resident memory rises (Linux resets the peak on "5").
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0); // what earlier runs freed goes back, so that it is not counted as room
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = statusKb("VmRSS");
    }
    double risenMb() const { return double(std::max(0L, statusKb("VmHWM") - base_)) / 1024.0; }

private:
    long base_ = 0;
};

// What the program's own heap holds, sampled as the run goes on: the resident figure above
// also counts the PDF writer's transient buffers and what the allocator keeps back.
class HeapInUse {
public:
    HeapInUse() : base_(inUse()) {}
    void sample() { peak_ = std::max(peak_, inUse()); }
    double risenMb() const { return double(peak_ > base_ ? peak_ - base_ : 0) / (1024.0 * 1024.0); }

private:
    static size_t inUse()
    {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    }
    size_t base_;
    size_t peak_ = 0;
};

// The listing above, or the program's own road section listing (the shipped layout "Rdmastc",
// one line per section) over a road section table as the program declares it.
enum class Listing { Bench, Shipped };

struct Fixture {
    QTemporaryDir dir;
    data::Runtime runtime;
    data::Cursor* roads = nullptr;
    report::Layout layout;
    int rows = 0;
    Listing listing;

    Fixture(int n, Listing which) : rows(n), listing(which)
    {
        data::Runtime::install(&runtime);
        runtime.globals().set(QStringLiteral("cfsysdrv"), data::Value::text(QString()));
        runtime.globals().set(QStringLiteral("cfi"), data::Value::text(dir.path() + QLatin1Char('/')));
        runtime.globals().set(QStringLiteral("cfcompany"), data::Value::text(QStringLiteral("Halvorn County Engineer")));
        const QString path = QDir(dir.path()).filePath(QStringLiteral("rdmast.dbf"));
        if (which == Listing::Shipped) {
            makeRoadSections(path);
            roads = &runtime.shared().openPath(QStringLiteral("rdmast"), path);
            const QString reports = data::shipped::folder(QString::fromLatin1(data::shipped::kReports));
            layout = report::LayoutReader::readFile(QDir(reports).filePath(QStringLiteral("Rdmastc.json")));
            return;
        }
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("route", 7), dbf::FieldDef::character("roadname", 32),
                                dbf::FieldDef::character("twp", 3), dbf::FieldDef::numeric("length", 8, 3)});
        {
            auto t = dbf::TableFile::open(fs::path(path.toStdString()), dbf::OpenMode::Exclusive);
            const dbf::FieldList& f = t->fields();
            const dbf::CodePage& cp = t->codePage();
            for (int i = 0; i < rows; ++i) {
                QByteArray r = t->blankRecord();
                char* p = r.data();
                dbf::codec::writeText(p, f[0], cp, QStringLiteral("T%1").arg(i + 1));
                dbf::codec::writeText(p, f[1], cp, QStringLiteral("Township Road %1").arg(i + 1));
                dbf::codec::writeText(p, f[2], cp, QStringLiteral("%1").arg(int64_t(i) * 20 / rows, 3, 10, QLatin1Char('0')));
                dbf::codec::writeNumber(p, f[3], dbf::Decimal::fromUnits(1000 * (i % 7) + i % 1000, 3));
                t->appendRecord(r.constData());
            }
        }
        roads = &runtime.shared().openPath(QStringLiteral("rdmast"), path);
        layout = report::LayoutReader::read(QByteArray(kLayout), QStringLiteral("bench"), dir.path());
    }
    void makeRoadSections(const QString& path) const
    {
        dbf::TableFile::create(path.toStdString(), roads::roadSectionSchema().fields);
        auto t = dbf::TableFile::open(fs::path(path.toStdString()), dbf::OpenMode::Exclusive);
        const dbf::CodePage& cp = t->codePage();
        const QByteArray blank = t->blankRecord();
        for (int i = 0; i < rows; ++i) {
            QByteArray r = blank;
            char* p = r.data();
            for (const dbf::FieldDef& d : t->fields()) {
                const QString name = QString::fromStdString(d.name).toLower();
                if (name == QLatin1String("route"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("T%1").arg(i % 400 + 1), true);
                else if (name == QLatin1String("roadname"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("Township Road %1").arg(i % 400 + 1), true);
                else if (name == QLatin1String("loccode"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), true);
                else if (name == QLatin1String("fromloc"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("County Road %1").arg(i % 90 + 1), true);
                else if (name == QLatin1String("toloc"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("State Route %1").arg(i % 70 + 1), true);
                else if (name == QLatin1String("twp"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("%1").arg(int64_t(i) * 20 / rows, 3, 10, QLatin1Char('0')), true);
                else if (name == QLatin1String("type"))
                    dbf::codec::writeText(p, d, cp, QStringLiteral("%1").arg(i % 9 + 1), true);
                else if (name == QLatin1String("length"))
                    dbf::codec::writeNumber(p, d, dbf::Decimal::fromUnits(100 * (i % 31) + i % 97, 3));
            }
            t->appendRecord(r.constData());
        }
    }
    ~Fixture()
    {
        runtime.shared().closeAll();
        data::Runtime::install(nullptr);
    }

    report::ReportSource source() { return {&runtime.shared(), roads, {}}; }
    QString target() const { return QDir(dir.path()).filePath(QStringLiteral("RDMAST.pdf")); }
    report::PdfOptions options() const
    {
        report::PdfOptions o;
        o.target = target();
        o.creator = QStringLiteral("Halvorn County Engineer");
        return o;
    }
};

// One table at a time: the 100,000-row one is not kept while the small one is measured.
Fixture& fixture(int rows, Listing which = Listing::Bench)
{
    static std::unique_ptr<Fixture> f;
    if (!f || f->rows != rows || f->listing != which) {
        f.reset();
        f = std::make_unique<Fixture>(rows, which);
    }
    return *f;
}

void LayOutPages(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        const report::Document doc = report::Paginator::run(f.layout, f.source());
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * f.rows);
}
BENCHMARK(LayOutPages)->Arg(5000)->Unit(benchmark::kMillisecond);

void PaintPdf(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    const report::Document doc = report::Paginator::run(f.layout, f.source());
    for (auto _ : state)
        report::writePdf(doc, f.options());
    state.counters["pages"] = doc.pageCount();
    state.counters["kB"] = double(QFileInfo(f.target()).size()) / 1024.0;
}
BENCHMARK(PaintPdf)->Arg(5000)->Unit(benchmark::kMillisecond);

// Laid out whole, every page kept, then painted.
void ListingToPdfWhole(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        report::writePdf(report::Paginator::run(f.layout, f.source()), f.options());
        peak = std::max(peak, memory.risenMb());
    }
    state.counters["peakMB"] = peak;
    state.SetItemsProcessed(state.iterations() * f.rows);
}
BENCHMARK(ListingToPdfWhole)->Arg(5000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Painted page by page while the pages are laid out.
void streamed(benchmark::State& state, Listing which)
{
    Fixture& f = fixture(int(state.range(0)), which);
    double peak = 0, heapPeak = 0;
    int pages = 0;
    for (auto _ : state) {
        PeakMemory memory;
        HeapInUse heap;
        pages = report::writePdf(f.layout, f.source(), f.options(), [&heap](int64_t done, int64_t) {
            if (done % 500 == 0)
                heap.sample();
        });
        peak = std::max(peak, memory.risenMb());
        heapPeak = std::max(heapPeak, heap.risenMb());
    }
    state.counters["pages"] = pages;
    state.counters["peakMB"] = peak;
    state.counters["heapMB"] = heapPeak;
    state.SetItemsProcessed(state.iterations() * f.rows);
}

void ListingToPdfStreamed(benchmark::State& state) { streamed(state, Listing::Bench); }
BENCHMARK(ListingToPdfStreamed)->Arg(5000)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The road section listing as the program prints it, to PDF page by page, within 10 s at
// 100,000 sections.
void RoadSectionListingToPdf(benchmark::State& state)
{
    fixture(int(state.range(0)), Listing::Shipped); // the table made before the clock starts
    const auto began = std::chrono::steady_clock::now();
    streamed(state, Listing::Shipped);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()
                           / double(state.iterations());
    if (state.range(0) >= 100000) {
        state.counters["limit_s"] = 10.0;
        state.counters["of_limit"] = seconds / 10.0;
    }
}
BENCHMARK(RoadSectionListingToPdf)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWith<QGuiApplication>(argc, argv);
}
