#pragma once
// The start-up program, in its order:
//   1. restore the settings from `control` (defaults for what it lacks), set the start-up
//      values nrxmodule, XXPWENTER, curapp, RUNNOW, chk and today's date in cfsysdate;
//   2. `getmain`: dress the main window (backdrop or the maker's title), then take the
//      single-instance lock; a lock held by another instance of the same user on the same
//      machine shows "Application is already running" (title "Title") and ends the start;
//   3. on a first start (no `control`), make the data folder with every table it lacks and
//      save the settings, so that the next start is no first start; otherwise say so when
//      the data folder the settings name is missing;
//   4. the access password screen when a password is set; RUNNOW false ends the start;
//   5. start the application object (shell, menus, toolbars, start form).
// The windows are reached through StartupUi, the message boxes through forms::Seams, so the
// whole order runs in tests without a window.

#include "frame/data_folder_setup.h"
#include "frame/instance_lock.h"
#include "frame/settings_file.h"
#include "frame/startup_backdrop.h"

#include <QDate>
#include <QString>

namespace data {
class Globals;
class TableCatalog;
}

namespace frame {

struct StartupEnvironment {
    QString currentFolder;     // file-system path, where control, the lock file and nopic live
    MachineIdentity identity;
    QString tempFolder;        // where the backdrop picture is looked for
    QString resourcesFolder;   // seed files of the shipped code tables
    QDate today;
};

class StartupUi {
public:
    virtual ~StartupUi() = default;
    virtual void dressMainWindow(Backdrop backdrop, const QString& picturePath) = 0;
    // Runs the access password screen until it closes; the screen sets RUNNOW.
    virtual void runPasswordScreen() = 0;
    virtual void startApplication() = 0;
};

enum class StartupResult { Started, AlreadyRunning, AccessRefused };

// Start-up values that are not settings.
inline constexpr const char* kModuleVariable = "nrxmodule";
inline constexpr const char* kApplicationLetterVariable = "curapp";
inline constexpr const char* kLockHandleVariable = "chk";
// This product's application letter: none of the family's M, F and L, so the work-code lists
// show every code.
inline constexpr const char* kApplicationLetter = "H";
inline constexpr const char* kAlreadyRunningText = "Application is already running";
inline constexpr const char* kAlreadyRunningTitle = "Title";

class Startup {
public:
    Startup(data::Globals& globals, StartupEnvironment environment, const data::TableCatalog& catalog);

    StartupResult run(StartupUi& ui);

    // The steps, in the order run() takes them.
    void restoreSettings();
    bool getmain(StartupUi& ui);          // false: already running
    void prepareFirstStart();
    bool checkDataFolder();               // false: the data folder is missing (told, not fatal)
    bool passAccessPassword(StartupUi& ui); // false: refused

    bool firstStart() const { return firstStart_; }
    const SettingsLoadReport& settingsReport() const { return settingsReport_; }
    const DataFolderReport& dataFolderReport() const { return dataFolderReport_; }
    SettingsFile& settingsFile() { return settings_; }
    InstanceLock& lock() { return lock_; }
    // The data folder (file-system path) the data-folder rule gives for the settings.
    QString dataFolder() const;

private:
    data::Globals& globals_;
    StartupEnvironment env_;
    const data::TableCatalog& catalog_;
    SettingsFile settings_;
    SettingsLoadReport settingsReport_;
    DataFolderReport dataFolderReport_;
    InstanceLock lock_;
    bool firstStart_ = false;
};

// The settings file's path in a current folder (an existing "CONTROL" is found too).
QString settingsFilePath(const QString& currentFolder);

} // namespace frame
