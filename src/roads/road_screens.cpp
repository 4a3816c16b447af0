#include "roads/road_screens.h"

#include "roads/hxroad.h"

#include "frame/screen_registry.h"

namespace roads {

void registerScreens()
{
    frame::ScreenRegistry::instance().add(
        {QStringLiteral("hxroad"), QStringLiteral("Road Sections"),
         frame::opener([](QWidget* parent) -> QWidget* { return new RoadSectionScreen(parent); })});
}

} // namespace roads
