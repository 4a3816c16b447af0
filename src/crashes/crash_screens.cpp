#include "crashes/crash_screens.h"

#include "crashes/crash_entry_screen.h"

#include "frame/screen_registry.h"

namespace crashes {

void registerScreens()
{
    // A window of its own over the main window, in its own set of open tables.
    frame::ScreenRegistry::instance().add(
        {QStringLiteral("oh1"), QStringLiteral("Crash Entry"),
         frame::opener([](QWidget* parent) -> QWidget* { return new CrashEntryScreen(parent); })});
}

} // namespace crashes
