#include "frame/report_screens.h"

#include "data/table_catalog.h"
#include "frame/filestat_catalog.h"
#include "frame/filestat_screen.h"
#include "frame/screen_registry.h"
#include "frame/tabexport_remembered.h"
#include "frame/tabexport_screen.h"

namespace frame {

void registerReportTables()
{
    data::TableCatalog::instance().add(filestatSchema());
    data::TableCatalog::instance().add(xlsfileSchema());
}

void registerReportScreens()
{
    // Their captions and places in the menus come from the frame's registration.
    ScreenRegistry::instance().add(
        {QStringLiteral("filestat"), {}, opener([](QWidget* parent) -> QWidget* { return new TableListingScreen(parent); })});
    ScreenRegistry::instance().add(
        {QStringLiteral("tabexport"), {}, opener([](QWidget* parent) -> QWidget* { return new TableExportScreen(parent); })});
}

} // namespace frame
