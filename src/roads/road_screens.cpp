#include "roads/road_screens.h"

#include "roads/hxroad.h"

#include "frame/screen_registry.h"

namespace roads {

void registerScreens()
{
    frame::ScreenRegistry::instance().add({QStringLiteral("hxroad"), QStringLiteral("Road Sections"), [](QWidget* parent) {
                                               // Each menu click opens a screen of its own, gone when closed.
                                               auto* screen = new RoadSectionScreen(parent);
                                               screen->setWindowFlag(Qt::Window);
                                               screen->setAttribute(Qt::WA_DeleteOnClose);
                                               screen->show();
                                               screen->raise();
                                               screen->activateWindow();
                                           }});
}

} // namespace roads
