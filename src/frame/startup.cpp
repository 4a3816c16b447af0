#include "frame/startup.h"

#include "data/globals.h"
#include "data/paths.h"
#include "data/table_catalog.h"
#include "forms/seams.h"
#include "frame/error_log.h"
#include "frame/frame_tables.h"
#include "frame/markers.h"
#include "frame/password_check.h"
#include "frame/password_hash.h"
#include "frame/settings_catalog.h"

#include <QDir>
#include <QFileInfo>

namespace frame {

namespace {

using data::Value;

void tell(const QString& text, const QString& title, forms::MessageIcon icon)
{
    forms::Seams::current().message(nullptr, text, title, icon, forms::MessageButtons::Ok);
}

} // namespace

QString settingsFilePath(const QString& currentFolder)
{
    const QDir dir(currentFolder);
    const QStringList found = dir.entryList({QStringLiteral("control")}, QDir::Files);
    return dir.filePath(found.isEmpty() ? QStringLiteral("control") : found.first());
}

Startup::Startup(data::Globals& globals, StartupEnvironment environment, const data::TableCatalog& catalog)
    : globals_(globals), env_(std::move(environment)), catalog_(catalog), settings_(settingsFilePath(env_.currentFolder))
{
}

StartupResult Startup::run(StartupUi& ui)
{
    restoreSettings();
    if (!getmain(ui))
        return StartupResult::AlreadyRunning;
    prepareFirstStart();
    checkDataFolder();
    if (!passAccessPassword(ui))
        return StartupResult::AccessRefused;
    ui.startApplication();
    return StartupResult::Started;
}

void Startup::restoreSettings()
{
    settingsReport_ = settings_.load(globals_);
    firstStart_ = settingsReport_.status == SettingsLoadReport::Status::Missing;
    applySettingDefaults(globals_);

    // The application's date is the day it runs, whatever the file remembered.
    globals_.set(QStringLiteral("cfsysdate"), Value::date(env_.today));
    globals_.set(QString::fromLatin1(kModuleVariable), Value::text(QString::fromLatin1(kModuleCode)));
    globals_.set(QString::fromLatin1(kApplicationLetterVariable), Value::text(QString::fromLatin1(kApplicationLetter)));
    const QString hash = globals_.text(QString::fromLatin1(kPasswordSetting)).trimmed();
    globals_.set(QString::fromLatin1(kPasswordVariable), Value::text(hash));
    globals_.set(QString::fromLatin1(kRunNowVariable), Value::logical(false));
    globals_.set(QString::fromLatin1(kLockHandleVariable), Value::number(0));

    if (!hash.isEmpty() && !password::isWellFormed(hash))
        logError(QStringLiteral("Settings"),
                 QStringLiteral("The access password setting %1 is damaged; no entry can match it.")
                     .arg(QString::fromLatin1(kPasswordSetting)));

    const QString problem = settingsReport_.message(settings_.path());
    if (!problem.isEmpty()) {
        logError(QStringLiteral("Settings"), problem);
        tell(problem, QStringLiteral("Settings"), forms::MessageIcon::Warning);
    }
}

bool Startup::getmain(StartupUi& ui)
{
    const bool nopic = markerPresent(Marker::Nopic, globals_);
    const QString picture = findBackdropPicture(env_.tempFolder);
    ui.dressMainWindow(chooseBackdrop(nopic, !picture.isEmpty()), picture);

    globals_.set(QString::fromLatin1(kLockHandleVariable), Value::number(0));
    const QString name = lockFileName(globals_.text(QString::fromLatin1(kModuleVariable)), env_.identity);
    const InstanceLock::Outcome outcome = lock_.acquire(env_.currentFolder, name);
    globals_.set(QString::fromLatin1(kLockHandleVariable), Value::number(lock_.handle()));
    switch (outcome) {
    case InstanceLock::Outcome::Acquired:
        return true;
    case InstanceLock::Outcome::AlreadyRunning:
        tell(QString::fromLatin1(kAlreadyRunningText), QString::fromLatin1(kAlreadyRunningTitle),
             forms::MessageIcon::Stop);
        return false;
    case InstanceLock::Outcome::Unavailable:
        // The program runs without a lock; only the log hears of it.
        logError(QStringLiteral("Start-up"), lock_.error());
        return true;
    }
    return true;
}

QString Startup::dataFolder() const
{
    const QString probe = data::paths::toFileSystem(data::paths::applyDataFolderRule(QStringLiteral("probe.dbf"), globals_));
    QFileInfo info(probe);
    if (info.isRelative())
        info = QFileInfo(QDir(env_.currentFolder).filePath(probe));
    return info.absolutePath();
}

void Startup::prepareFirstStart()
{
    if (!firstStart_)
        return;
    DataFolderSetup setup(env_.resourcesFolder);
    dataFolderReport_ = setup.createMissingTables(dataFolder(), catalog_.all());
    QString problem = dataFolderReport_.message();
    if (!problem.isEmpty())
        logError(QStringLiteral("Data folder"), problem);

    // The new installation keeps its settings from now on, so the next start finds its data
    // folder by them rather than taking it for a first start again.
    const SettingsSaveResult saved = settings_.save(globals_);
    if (!saved.ok) {
        logError(QStringLiteral("Settings"), saved.error);
        problem += (problem.isEmpty() ? QString() : QStringLiteral("\n\n")) + saved.error;
    }
    if (!problem.isEmpty())
        tell(problem, QStringLiteral("Data Folder"), forms::MessageIcon::Warning);
}

bool Startup::checkDataFolder()
{
    const QString folder = dataFolder();
    if (QFileInfo(folder).isDir())
        return true;
    // The program still starts: the folder may be a drive that is not connected yet, and the
    // settings must stay reachable to put the location right.
    const QString text = QStringLiteral("The data folder %1 (Data Location \"%2\") does not exist, so the screens cannot "
                                        "open their tables. Check the Data Location on the System Variables screen.")
                             .arg(QDir::toNativeSeparators(folder), globals_.text(QStringLiteral("cfi")).trimmed());
    logError(QStringLiteral("Data folder"), text);
    tell(text, QStringLiteral("Data Folder"), forms::MessageIcon::Warning);
    return false;
}

bool Startup::passAccessPassword(StartupUi& ui)
{
    if (!accessPasswordRequired(globals_)) {
        globals_.set(QString::fromLatin1(kRunNowVariable), Value::logical(true));
        return true;
    }
    globals_.set(QString::fromLatin1(kRunNowVariable), Value::logical(false));
    ui.runPasswordScreen();
    if (globals_.logical(QString::fromLatin1(kRunNowVariable)))
        return true;
    // The notice alone would vanish with the program: say it where it stays until read.
    QString text = QString::fromLatin1(kIncorrectPasswordNotice);
    const QString stored = globals_.text(QString::fromLatin1(kPasswordVariable)).trimmed();
    if (!password::isWellFormed(stored))
        // Still refused: a damaged hash lets no one in, but whoever keeps the installation
        // must learn why the right password fails.
        text += QStringLiteral("\n\nThe stored access password (the setting %1 in the settings file %2) is damaged, "
                               "so no entry can match it. Remove that line from the settings file to start "
                               "without a password, then set a new one.")
                    .arg(QString::fromLatin1(kPasswordSetting), QFileInfo(settings_.path()).fileName());
    tell(text, QStringLiteral("Please Enter Password"), forms::MessageIcon::Stop);
    return false;
}

} // namespace frame
