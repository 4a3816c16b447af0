// What a start of the program costs before its main window shows: testing the access
// password against its PBKDF2 hash (one derivation, the main cost by design), restoring and
// saving the settings file, taking the single-instance lock, and a first start's data folder
// with every table of the program's catalogue and the shipped code tables.
//
// Run from the build folder: bench/startup_bench (a Release build gives the real figures).

#include "app/subsystems.h"
#include "data/globals.h"
#include "data/table_catalog.h"
#include "frame/data_folder_resources.h"
#include "frame/data_folder_setup.h"
#include "frame/frame_tables.h"
#include "frame/instance_lock.h"
#include "frame/password_hash.h"
#include "frame/report_screens.h"
#include "frame/settings_catalog.h"
#include "frame/settings_file.h"
#include "roads/road_tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The shipped seed files by the program's rule, else this source tree's.
QString resourcesFolder()
{
    const QString shipped = frame::findResourcesFolder();
    if (!shipped.isEmpty())
        return shipped;
    const QFileInfo source(QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().filePath(QStringLiteral("../resources")));
    return source.isDir() ? source.canonicalFilePath() : QString();
}

void PasswordCheck(benchmark::State& state)
{
    const QString stored = frame::password::makeHash(QStringLiteral("Culvert7"));
    for (auto _ : state)
        benchmark::DoNotOptimize(frame::password::matches(QStringLiteral(" culvert7 "), stored));
}
BENCHMARK(PasswordCheck)->Unit(benchmark::kMillisecond);

void SettingsSaveAndRestore(benchmark::State& state)
{
    QTemporaryDir dir;
    data::Globals saved;
    frame::applySettingDefaults(saved);
    saved.set(QStringLiteral("cfcompany"), data::Value::text(QStringLiteral("Orvel County Engineer")));
    frame::SettingsFile file(dir.filePath(QStringLiteral("control")));
    for (auto _ : state) {
        if (!file.save(saved).ok)
            state.SkipWithError("the settings could not be saved");
        data::Globals restored;
        benchmark::DoNotOptimize(file.load(restored).loaded.size());
    }
}
BENCHMARK(SettingsSaveAndRestore)->Unit(benchmark::kMicrosecond);

void InstanceLockTakeAndRelease(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = frame::lockFileName(QStringLiteral("NRXH"), {QStringLiteral("PC01"), QStringLiteral("jsmith")});
    for (auto _ : state) {
        frame::InstanceLock lock;
        if (lock.acquire(dir.path(), name) != frame::InstanceLock::Outcome::Acquired)
            state.SkipWithError("the lock was not taken");
    }
}
BENCHMARK(InstanceLockTakeAndRelease)->Unit(benchmark::kMicrosecond);

void FirstStartDataFolder(benchmark::State& state)
{
    auto& catalog = data::TableCatalog::instance();
    catalog.clear();
    app::registerSubsystems();
    const QString resources = resourcesFolder();
    if (resources.isEmpty()) {
        state.SkipWithError("the resources folder was not found");
        return;
    }
    const frame::DataFolderSetup setup(resources);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        const frame::DataFolderReport report = setup.createMissingTables(dir.filePath(QStringLiteral("data")), catalog.all());
        if (!report.ok())
            state.SkipWithError("the data folder was not fully made");
        state.counters["tables"] = double(report.created.size());
    }
}
BENCHMARK(FirstStartDataFolder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
