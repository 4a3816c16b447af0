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
    ScreenRegistry::instance().add({QStringLiteral("filestat"), QStringLiteral("Table Listing"), [](QWidget* parent) {
                                        auto* screen = new TableListingScreen(parent);
                                        screen->setAttribute(Qt::WA_DeleteOnClose);
                                        screen->show();
                                    }});
    ScreenRegistry::instance().add({QStringLiteral("tabexport"), QStringLiteral("Table Export"), [](QWidget* parent) {
                                        auto* screen = new TableExportScreen(parent);
                                        screen->setAttribute(Qt::WA_DeleteOnClose);
                                        screen->show();
                                    }});
}

} // namespace frame
