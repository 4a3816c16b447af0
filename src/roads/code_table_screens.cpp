#include "roads/code_table_screens.h"

#include "roads/code_table_selection.h"
#include "roads/hxtown.h"
#include "roads/rdclass_screen.h"
#include "roads/rdtype_screen.h"
#include "roads/road_class_picklist.h"
#include "roads/road_selection_screen.h"
#include "roads/surface_type_picklist.h"
#include "roads/town_selection_screen.h"

#include "forms/pick_list_registry.h"
#include "frame/screen_registry.h"

namespace roads {

void registerCodeTablePickLists()
{
    auto& lists = forms::PickListRegistry::instance();
    lists.add(getclassDescription());
    lists.add(gettypeDescription());
}

void registerCodeTableScreens()
{
    registerCodeTablePickLists();
    auto& registry = frame::ScreenRegistry::instance();
    registry.add({QStringLiteral("hxtown"), QStringLiteral("Townships"),
                  frame::opener([](QWidget* p) -> QWidget* { return new TownScreen(p); })});
    registry.add({QStringLiteral("rdclass"), QStringLiteral("Road Classes"),
                  frame::opener([](QWidget* p) -> QWidget* { return new CodeTableScreen(rdclassForm(), p); })});
    registry.add({QStringLiteral("rdtype"), QStringLiteral("Surface Types"),
                  frame::opener([](QWidget* p) -> QWidget* { return new CodeTableScreen(rdtypeForm(), p); })});
    registry.add({QStringLiteral("selrdmast"), QStringLiteral("Road Section Report"),
                  frame::opener([](QWidget* p) -> QWidget* { return new RoadSelectionScreen(p); }, frame::OpenAs::Modal)});
    registry.add({QStringLiteral("seltown"), QStringLiteral("Township Report"),
                  frame::opener([](QWidget* p) -> QWidget* { return new TownSelectionScreen(p); }, frame::OpenAs::Modal)});
    registry.add({QStringLiteral("selclass"), QStringLiteral("Road Class Report"),
                  frame::opener([](QWidget* p) -> QWidget* { return new CodeTableSelection(selclassReport(), p); }, frame::OpenAs::Modal)});
    registry.add({QStringLiteral("seltype"), QStringLiteral("Surface Type Report"),
                  frame::opener([](QWidget* p) -> QWidget* { return new CodeTableSelection(seltypeReport(), p); }, frame::OpenAs::Modal)});
}

} // namespace roads
