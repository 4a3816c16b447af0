// A crash report run over 100,000 forms, for each report type: the selection into the work
// table, the top five, the summary groups (summaries) or the report totals (the others), and
// the removal of the run's tables; everything but the layouts. The criteria are at their
// defaults, so every form is selected and copied, the heaviest case; "TownshipRange" narrows
// the selection to a third of the townships.
//
// The graph runs add the chart records of every group.
//
// Run from the build folder: bench/crash_reporting_bench (a Release build gives the real figures).

#include "crashes/crash_chart_records.h"
#include "crashes/crash_criteria.h"
#include "crashes/crash_graph_run.h"
#include "crashes/crash_report_run.h"
#include "crashes/crash_tables.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

constexpr int kForms = 100000;

struct CrashFolder {
    QTemporaryDir dir;
    data::Runtime runtime;

    CrashFolder()
    {
        data::TableCatalog::instance().clear();
        crashes::registerTables();
        data::Runtime::install(&runtime);
        writeCrashes();
        writeCodes();
        data::Workspace& ws = runtime.shared();
        ws.openPath(QStringLiteral("oh1"), path("oh1"));
        ws.openPath(QStringLiteral("oh1opt"), path("oh1opt"));
        ws.select(QStringLiteral("oh1"));
        crashes::declareCrashCriteria(runtime.globals(), QStringLiteral("Listing 1"));
        runtime.globals().set(crashes::kTopFiveVariable, data::Value::text(QStringLiteral("Yes")));
    }
    ~CrashFolder()
    {
        runtime.shared().closeAll();
        data::Runtime::install(nullptr);
    }
    QString path(const char* table) const { return QDir(dir.path()).filePath(QLatin1String(table) + QStringLiteral(".dbf")); }

    void writeCrashes()
    {
        const dbf::FieldList fields = crashes::crashSchema().fields;
        dbf::TableFile::create(path("oh1").toStdString(), fields);
        auto file = dbf::TableFile::open(path("oh1").toStdString(), dbf::OpenMode::Exclusive);
        const dbf::FieldList& f = file->fields();
        const dbf::CodePage& cp = file->codePage();
        auto at = [&f](const char* name) -> const dbf::FieldDef& { return f[size_t(file_index(f, name))]; };
        std::mt19937 random(20240517);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        static const char* const days[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
        const QByteArray blank = file->blankRecord();
        int form = 0;
        int report = 0;
        while (form < kForms) {
            const int forms = 1 + pick(3);
            const QDate date = QDate(2019, 1, 1).addDays(pick(5 * 365));
            const QString road = QStringLiteral("ROAD %1").arg(pick(400), 3, 10, QLatin1Char('0'));
            const QString route = pick(3) == 0 ? QStringLiteral("SR %1").arg(pick(90)) : QString();
            const QString unit = QStringLiteral("T%1").arg(pick(12), 2, 10, QLatin1Char('0'));
            const QString time = QStringLiteral("%1%2").arg(pick(24), 2, 10, QLatin1Char('0')).arg(pick(60), 2, 10, QLatin1Char('0'));
            const QString severe = QString::number(1 + pick(3));
            ++report;
            for (int n = 1; n <= forms && form < kForms; ++n, ++form) {
                QByteArray r = blank;
                auto text = [&](const char* name, const QString& v) { dbf::codec::writeText(r.data(), at(name), cp, v, true); };
                auto number = [&](const char* name, int v) { dbf::codec::writeNumber(r.data(), at(name), dbf::Decimal::fromInt(v)); };
                auto code = [&](int high) { return QStringLiteral("%1").arg(1 + pick(high), 2, 10, QLatin1Char('0')); };
                text("reportno", QStringLiteral("%1").arg(report, 8, 10, QLatin1Char('0')));
                number("hpreccnt", n);
                dbf::codec::writeDate(r.data(), at("oh1date"), date);
                text("oh1day", QString::fromLatin1(days[date.dayOfWeek() % 7]));
                text("oh1time", time);
                text("roadname", road);
                text("route", route);
                text("unit", unit);
                text("agent", QStringLiteral("OHSP"));
                text("severe", severe);
                text("hitskip", QString::number(1 + pick(3)));
                number("veped", 2 * forms);
                text("weather", code(10));
                text("roadc_1", code(9));
                text("light_1", QString::number(1 + pick(9)));
                text("type_inter", code(13));
                for (const char* x : {"a", "b"}) {
                    const QString u = QLatin1String(x);
                    text(qPrintable(QStringLiteral("type_") + u), code(45));
                    text(qPrintable(QStringLiteral("dui_") + u), QString::number(1 + pick(6)));
                    text(qPrintable(QStringLiteral("contc_") + u), code(49));
                    text(qPrintable(QStringLiteral("soe_") + u + QLatin1Char('1')), code(40));
                    text(qPrintable(QStringLiteral("sex_") + u), pick(2) ? QStringLiteral("M") : QStringLiteral("F"));
                    number(qPrintable(QStringLiteral("age_") + u), 16 + pick(70));
                }
                file->appendRecord(r.constData());
            }
        }
        file->flush();
    }
    static int file_index(const dbf::FieldList& f, const char* name)
    {
        for (size_t i = 0; i < f.size(); ++i)
            if (QString::fromStdString(f[i].name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
        std::abort();
    }
    void writeCodes()
    {
        dbf::TableFile::create(path("oh1opt").toStdString(), crashes::codeListSchema().fields);
        auto file = dbf::TableFile::open(path("oh1opt").toStdString(), dbf::OpenMode::Exclusive);
        const dbf::FieldList& f = file->fields();
        for (int code = 1; code <= 49; ++code) {
            QByteArray r = file->blankRecord();
            dbf::codec::writeNumber(r.data(), f[0], dbf::Decimal::fromInt(80));
            dbf::codec::writeText(r.data(), f[1], file->codePage(), QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
            dbf::codec::writeText(r.data(), f[2], file->codePage(), QStringLiteral("Circumstance %1").arg(code));
            file->appendRecord(r.constData());
        }
        file->flush();
    }
};

CrashFolder& folder()
{
    static CrashFolder f;
    return f;
}

void runType(benchmark::State& state, const QString& type, bool narrowed)
{
    CrashFolder& f = folder();
    data::Globals& g = f.runtime.globals();
    g.set(crashes::kReportTypeVariable, data::Value::text(type));
    g.set(QStringLiteral("UNITB"), data::Value::text(narrowed ? QStringLiteral("T00") : QStringLiteral("   ")));
    g.set(QStringLiteral("UNITE"), data::Value::text(narrowed ? QStringLiteral("T03") : QStringLiteral("ZZZ")));
    int64_t rows = 0;
    for (auto _ : state) {
        const crashes::CrashReportRunResult r =
            crashes::runCrashReport(f.runtime.shared(), [&rows](const QString&, data::Cursor& data, bool criteria) {
                if (!criteria)
                    rows = data.recordCount();
                return true;
            });
        if (!r.error.isEmpty())
            state.SkipWithError(r.error.toStdString().c_str());
    }
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(state.iterations() * kForms);
}

// A graph run: the selection, the summary groups and the chart records of every group,
// everything but the layouts. The report-number order makes one chart per crash report, the
// most charts a run can make.
void runGraph(benchmark::State& state, const QString& type, const QString& order)
{
    CrashFolder& f = folder();
    data::Globals& g = f.runtime.globals();
    g.set(crashes::kReportTypeVariable, data::Value::text(type));
    g.set(crashes::kSortOrderVariable, data::Value::text(order));
    g.set(crashes::kGraphTitleVariable, data::Value::text(crashes::kGraphTitleDefault));
    g.set(QStringLiteral("UNITB"), data::Value::text(QStringLiteral("   ")));
    g.set(QStringLiteral("UNITE"), data::Value::text(QStringLiteral("ZZZ")));
    int64_t charts = 0;
    for (auto _ : state) {
        const crashes::CrashGraphRunResult r =
            crashes::runCrashGraph(f.runtime.shared(), [&charts](const QString&, data::Cursor& data, bool criteria) {
                if (!criteria)
                    charts = data.recordCount();
                return true;
            });
        if (!r.error.isEmpty())
            state.SkipWithError(r.error.toStdString().c_str());
    }
    g.set(crashes::kSortOrderVariable, data::Value::text(QStringLiteral("Road Name")));
    state.counters["charts"] = double(charts);
    state.SetItemsProcessed(state.iterations() * kForms);
}

} // namespace

BENCHMARK_CAPTURE(runGraph, DayOfWeekByRoad, crashes::kGraphDayOfWeek, QStringLiteral("Road Name"))
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runGraph, TimeOfDayByReport, crashes::kGraphTimeOfDay, QStringLiteral("Report Number"))
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runGraph, TopTenByDate, crashes::kGraphTopTen, QStringLiteral("Crash Date"))
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runType, Listing1, QStringLiteral("Listing 1"), false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runType, Listing2, QStringLiteral("Listing 2"), false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runType, Detail, QStringLiteral("Detail"), false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runType, Summary, QStringLiteral("Summary"), false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runType, SummaryDayOfWeek, QStringLiteral("Summary-Day Of Week"), false)
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runType, SummaryTownshipRange, QStringLiteral("Summary"), true)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
