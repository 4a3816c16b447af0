#include "crashes/crash_screens.h"

#include "crashes/crash_entry_screen.h"

#include "frame/screen_registry.h"

namespace crashes {

void registerScreens()
{
    frame::ScreenRegistry::instance().add({QStringLiteral("oh1"), QStringLiteral("Crash Entry"), [](QWidget* parent) {
                                               // A window of its own over the main window, in
                                               // its own set of open tables.
                                               auto* screen = new CrashEntryScreen(parent);
                                               screen->setWindowFlag(Qt::Window, true);
                                               screen->setAttribute(Qt::WA_DeleteOnClose);
                                               screen->show();
                                           }});
}

} // namespace crashes
