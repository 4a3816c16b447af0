// What the crash file import costs: 100,000 lines of the state's file, a fifth of them with a
// third unit, into a crash table that already holds 100,000 forms, including the pass that
// keeps every crash record's two-digit codes zero-padded (a tenth of the old forms need it).
// The target is under 5 seconds for the whole import.
//
// Run from the build folder: bench/crash_import_bench (a Release build gives the real figures).

#include "crashes/crash_file_layout.h"
#include "crashes/crash_import.h"
#include "crashes/crash_tables.h"

#include "data/globals.h"
#include "data/paths.h"
#include "dbf/codepage.h"
#include "dbf/table_file.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

namespace {

// The shipped layout, found as the program finds it.
QString layoutPath()
{
    return crashes::shippedCrashFileLayout();
}

// A line with the columns given set and the rest blank.
QByteArray crashLine(const crashes::CrashFileLayout& layout, const std::map<QString, QString>& values)
{
    QByteArray out;
    for (const crashes::LayoutColumn& c : layout.columns()) {
        const auto it = values.find(c.name);
        const QString v = it == values.end() ? QString() : it->second;
        out += (c.type == dbf::FieldType::Numeric ? v.rightJustified(c.width, QLatin1Char(' '), true)
                                                  : v.leftJustified(c.width, QLatin1Char(' '), true))
                   .toLatin1();
    }
    return out;
}

void CrashFileImport(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const int existing = int(state.range(1));
    QTemporaryDir dir;
    data::paths::setCurrentFolder(dir.path());
    data::Globals globals;
    globals.set(QStringLiteral("cfsysdrv"), data::Value::text(dir.path() + QLatin1Char('/')));
    globals.set(QStringLiteral("cfi"), data::Value::text(QString()));
    const crashes::CrashFileLayout layout = crashes::CrashFileLayout::load(layoutPath());

    // The crash file.
    const QString file = dir.filePath(QStringLiteral("crashes.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < lines; ++i) {
            std::map<QString, QString> v = {
                {QStringLiteral("reportno"), QStringLiteral("2024-%1").arg(i, 6, 10, QLatin1Char('0'))},
                {QStringLiteral("impdate"), QStringLiteral("%1%2%3").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(2024)},
                {QStringLiteral("impday"), QString::number(1 + i % 7)},
                {QStringLiteral("roadname"), QStringLiteral("ROAD %1").arg(i % 500)},
                {QStringLiteral("route1"), QStringLiteral("CR-%1").arg(i % 90)},
                {QStringLiteral("weather"), QString::number(1 + i % 9)},
                {QStringLiteral("type_a"), QStringLiteral("01")},
                {QStringLiteral("age_a"), QString::number(16 + i % 70)},
                {QStringLiteral("age_b"), QString::number(18 + i % 60)},
            };
            if (i % 5 == 0) {
                v[QStringLiteral("unit_c")] = QStringLiteral("03");
                v[QStringLiteral("age_c")] = QString::number(20 + i % 50);
            }
            f.write(crashLine(layout, v) + "\r\n");
        }
    }

    // The crash table as it stands before the import, kept aside to start every run from.
    const QString pristine = dir.filePath(QStringLiteral("pristine.dbf"));
    const QString crash = dir.filePath(QStringLiteral("oh1.dbf"));
    {
        const auto schema = crashes::crashSchema();
        dbf::TableFile::create(pristine.toStdString(), schema.fields);
        auto t = dbf::TableFile::open(pristine.toStdString(), dbf::OpenMode::Exclusive);
        QByteArray rec = t->blankRecord();
        const int weather = t->fieldIndex("weather");
        const int reportno = t->fieldIndex("reportno");
        for (int i = 0; i < existing; ++i) {
            const QByteArray no = QStringLiteral("OLD-%1").arg(i).toLatin1();
            std::memcpy(rec.data() + t->fields()[size_t(reportno)].offset, no.constData(), size_t(no.size()));
            std::memcpy(rec.data() + t->fields()[size_t(weather)].offset, i % 10 == 0 ? "5 " : "05", 2);
            t->appendRecord(rec.constData());
        }
    }
    const QString pristineMemo = dir.filePath(QStringLiteral("pristine.fpt"));
    const QString crashMemo = dir.filePath(QStringLiteral("oh1.fpt"));

    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(crash);
        QFile::remove(crashMemo);
        QFile::copy(pristine, crash);
        QFile::copy(pristineMemo, crashMemo);
        state.ResumeTiming();
        crashes::CrashImport import(globals);
        import.setLayoutFile(layoutPath());
        const crashes::ImportResult r = import.run(file, {});
        if (!r.succeeded() || r.firstForms != lines)
            state.SkipWithError(r.notice().toStdString().c_str());
        benchmark::DoNotOptimize(r.secondForms);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(CrashFileImport)->Args({100000, 100000})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
