#include "frame/frame_registration.h"

#include "frame/family_tables.h"
#include "frame/frame_tables.h"
#include "frame/numbering_routines.h"
#include "frame/report_screens.h"
#include "frame/screen_registry.h"
#include "frame/system_variables_screen.h"

namespace frame {

void registerFrame()
{
    registerTables();
    registerReportTables();
    registerNumberingTables();
    registerFamilyTables();

    auto& registry = ScreenRegistry::instance();
    const QString system = QStringLiteral("system");
    // Set up once and left alone, so the System menu stands last.
    registry.addGroup({system, QStringLiteral("&System"), QStringLiteral("System"), 90, /*helpTopic=*/9});
    registry.add({QStringLiteral("sysvars"), QStringLiteral("System Variables"),
                  opener([](QWidget* parent) -> QWidget* { return new SystemVariablesScreen(parent); }), system, false, false,
                  /*helpTopic=*/2});
    registry.add({QStringLiteral("filestat"), QStringLiteral("Table Listing"), {}, system, false, /*report=*/true});
    registry.add({QStringLiteral("tabexport"), QStringLiteral("Table Export"), {}, system});
    registerReportScreens();
}

} // namespace frame
