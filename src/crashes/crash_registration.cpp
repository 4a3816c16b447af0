#include "crashes/crash_registration.h"

#include "crashes/crash_chart_look.h"
#include "crashes/crash_editors.h"
#include "crashes/crash_entry_screen.h"
#include "crashes/crash_graph_screen.h"
#include "crashes/day_of_week_graph_screen.h"
#include "crashes/crash_report_screen.h"
#include "crashes/crash_import_screen.h"
#include "crashes/crash_tables.h"

#include "frame/screen_registry.h"

namespace crashes {

void registerCrashRecords()
{
    registerTables();
    registerCrashChartElement();
    registerCrashEditors();

    auto& registry = frame::ScreenRegistry::instance();
    const QString crashes = QStringLiteral("crashes");
    registry.addGroup({crashes, QStringLiteral("&Crashes"), QStringLiteral("Crash Records"), 10, /*helpTopic=*/8});
    // A window of its own over the main window, in its own set of open tables.
    registry.add({QStringLiteral("oh1"), QStringLiteral("Crash Entry"),
                  frame::opener([](QWidget* parent) -> QWidget* { return new CrashEntryScreen(parent); }), crashes, true});
    // Modal, as the report selections are: its criteria globals are shared with them.
    registry.add({QStringLiteral("impoh1"), QStringLiteral("Import Crash File"),
                  frame::opener([](QWidget* parent) -> QWidget* { return new CrashImportScreen(parent); },
                                frame::OpenAs::Modal),
                  crashes});
    // Modal, like every report selection: the criteria globals belong to one screen at a time.
    registry.add({QStringLiteral("oh1sel"), QStringLiteral("Crash Reports"),
                  frame::opener([](QWidget* parent) -> QWidget* { return new CrashReportScreen(parent); },
                                frame::OpenAs::Modal),
                  crashes, true, /*report=*/true});
    // Modal for the same reason.
    registry.add({QStringLiteral("oh1sel2"), QStringLiteral("Crash Graphs"),
                  frame::opener([](QWidget* parent) -> QWidget* { return new CrashGraphScreen(parent); },
                                frame::OpenAs::Modal),
                  crashes, false, /*report=*/true});
    // A window of its own: it charts the summary table, whatever else is open.
    registry.add({QStringLiteral("oh1sum"), QStringLiteral("Day of Week Graph"),
                  frame::opener([](QWidget* parent) -> QWidget* { return new DayOfWeekGraphScreen(parent); }),
                  crashes, false, /*report=*/true});
}

} // namespace crashes
