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

#include <QWidget>

namespace roads {

namespace {

// Each menu click opens a screen of its own, in its own window, gone when it is closed. The
// report selections share their criteria and PDF name globals with any other report screen,
// so they are modal: one at a time, released before the next declares them again.
enum class Kind { Entry, Report };

template <typename Make>
std::function<void(QWidget*)> opener(Make make, Kind kind = Kind::Entry)
{
    return [make, kind](QWidget* parent) {
        QWidget* screen = make(parent);
        screen->setWindowFlag(Qt::Window);
        if (kind == Kind::Report)
            screen->setWindowModality(Qt::ApplicationModal);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        screen->raise();
        screen->activateWindow();
    };
}

} // namespace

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
                  opener([](QWidget* p) -> QWidget* { return new TownScreen(p); })});
    registry.add({QStringLiteral("rdclass"), QStringLiteral("Road Classes"),
                  opener([](QWidget* p) -> QWidget* { return new CodeTableScreen(rdclassForm(), p); })});
    registry.add({QStringLiteral("rdtype"), QStringLiteral("Surface Types"),
                  opener([](QWidget* p) -> QWidget* { return new CodeTableScreen(rdtypeForm(), p); })});
    registry.add({QStringLiteral("selrdmast"), QStringLiteral("Road Section Report"),
                  opener([](QWidget* p) -> QWidget* { return new RoadSelectionScreen(p); }, Kind::Report)});
    registry.add({QStringLiteral("seltown"), QStringLiteral("Township Report"),
                  opener([](QWidget* p) -> QWidget* { return new TownSelectionScreen(p); }, Kind::Report)});
    registry.add({QStringLiteral("selclass"), QStringLiteral("Road Class Report"),
                  opener([](QWidget* p) -> QWidget* { return new CodeTableSelection(selclassReport(), p); }, Kind::Report)});
    registry.add({QStringLiteral("seltype"), QStringLiteral("Surface Type Report"),
                  opener([](QWidget* p) -> QWidget* { return new CodeTableSelection(seltypeReport(), p); }, Kind::Report)});
}

} // namespace roads
