#include "roads/road_registration.h"

#include "roads/code_table_forms.h"
#include "roads/hxroad.h"
#include "roads/hxtown.h"
#include "roads/road_class_picklist.h"
#include "roads/road_picklists.h"
#include "roads/road_selection_screen.h"
#include "roads/road_tables.h"
#include "roads/surface_type_picklist.h"
#include "roads/town_selection_screen.h"

#include "forms/pick_list_registry.h"
#include "frame/screen_registry.h"

namespace roads {

void registerRoadNetwork()
{
    registerTables();
    registerRoadLocationPickLists();
    auto& lists = forms::PickListRegistry::instance();
    lists.add(getclassDescription());
    lists.add(gettypeDescription());

    auto& registry = frame::ScreenRegistry::instance();
    const QString roads = QStringLiteral("roads");
    const QString reports = QStringLiteral("roadreports");
    registry.addGroup({roads, QStringLiteral("&Roads"), QStringLiteral("Road Network"), 20, /*helpTopic=*/6});
    registry.addGroup({reports, QStringLiteral("R&eports"), QStringLiteral("Road Reports"), 30, /*helpTopic=*/7});
    auto window = [](auto make) { return frame::opener(make); };
    // The report selections share their criteria and PDF name globals with any other report
    // screen, so they open modal.
    auto modal = [](auto make) { return frame::opener(make, frame::OpenAs::Modal); };

    registry.add({QStringLiteral("hxroad"), QStringLiteral("Road Sections"),
                  window([](QWidget* p) -> QWidget* { return new RoadSectionScreen(p); }), roads, true});
    registry.add({QStringLiteral("hxtown"), QStringLiteral("Townships"),
                  window([](QWidget* p) -> QWidget* { return new TownScreen(p); }), roads, true});
    registry.add({QStringLiteral("rdclass"), QStringLiteral("Road Classes"),
                  window([](QWidget* p) -> QWidget* { return new forms::CodeTableScreen(rdclassForm(), p); }), roads});
    registry.add({QStringLiteral("rdtype"), QStringLiteral("Surface Types"),
                  window([](QWidget* p) -> QWidget* { return new forms::CodeTableScreen(rdtypeForm(), p); }), roads});
    registry.add({QStringLiteral("selrdmast"), QStringLiteral("Road Section Report"),
                  modal([](QWidget* p) -> QWidget* { return new RoadSelectionScreen(p); }), reports, false,
                  /*report=*/true});
    registry.add({QStringLiteral("seltown"), QStringLiteral("Township Report"),
                  modal([](QWidget* p) -> QWidget* { return new TownSelectionScreen(p); }), reports, false,
                  /*report=*/true});
    registry.add({QStringLiteral("selclass"), QStringLiteral("Road Class Report"),
                  modal([](QWidget* p) -> QWidget* { return new frame::CodeTableSelection(selclassReport(), p); }),
                  reports, false, /*report=*/true});
    registry.add({QStringLiteral("seltype"), QStringLiteral("Surface Type Report"),
                  modal([](QWidget* p) -> QWidget* { return new frame::CodeTableSelection(seltypeReport(), p); }),
                  reports, false, /*report=*/true});
}

} // namespace roads
