// The program: records where it started, installs the error log, lets every subsystem
// register its tables and screens, then runs the start-up (settings, single-instance lock,
// first-start data folder, access password, application shell) and the event loop. With
// --shipped-data it only says where its shipped data was found.

#include "app/subsystems.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "frame/app_shell_icon.h"
#include "frame/app_shell_settings.h"
#include "frame/data_folder_resources.h"
#include "frame/error_log.h"
#include "frame/error_log_guard.h"
#include "frame/main_window.h"
#include "frame/startup.h"
#include "frame/shipped_data_check.h"
#include "frame/startup_ui.h"
#include "data/table_catalog.h"

#include <QDate>
#include <QDir>
#include <QTextStream>

#include <cstring>

int main(int argc, char** argv)
{
    // The headless check of an installation: no display, no settings, no data folder.
    if (argc == 2 && std::strcmp(argv[1], frame::kShippedDataOption) == 0) {
        QCoreApplication check(argc, argv);
        QTextStream out(stdout), err(stderr);
        return frame::checkShippedData(out, err);
    }

    frame::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(frame::shell::kProductTitle));
    QApplication::setOrganizationName(QString::fromLatin1(frame::shell::kCompany));
    QApplication::setWindowIcon(frame::trafficIcon());

    // The current folder is where the program started, whatever a dialog does later.
    const QString currentFolder = QDir::currentPath();
    data::paths::setCurrentFolder(currentFolder);

    frame::ErrorLog errorLog(QDir(currentFolder).filePath(QString::fromLatin1(frame::kErrorLogFileName)));
    frame::ErrorLog::install(&errorLog);
    frame::installMessageLogging();

    data::Runtime runtime;
    data::Runtime::install(&runtime);
    app::registerSubsystems();

    frame::StartupEnvironment environment{
        currentFolder,
        frame::MachineIdentity::current(),
        QDir::tempPath(),
        frame::findResourcesFolder(),
        QDate::currentDate(),
    };
    frame::Startup startup(runtime.globals(), environment, data::TableCatalog::instance());
    frame::SettingsFile::install(&startup.settingsFile());

    frame::MainWindow window(runtime.globals());
    frame::WindowStartupUi ui(window, runtime.globals());
    if (startup.run(ui) != frame::StartupResult::Started)
        return 1;
    const int rc = app.exec();
    frame::SettingsFile::install(nullptr);
    frame::ErrorLog::install(nullptr);
    return rc;
}
