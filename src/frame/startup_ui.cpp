#include "frame/startup_ui.h"

#include "frame/app_shell.h"
#include "frame/main_window.h"
#include "frame/password_screen.h"

namespace frame {

void WindowStartupUi::dressMainWindow(Backdrop backdrop, const QString& picturePath)
{
    applyBackdrop(window_, backdrop, picturePath);
    window_.show();
}

void WindowStartupUi::runPasswordScreen()
{
    AccessPasswordScreen screen(globals_, &window_);
    screen.exec();
}

void WindowStartupUi::startApplication() { startApplicationShell(window_); }

} // namespace frame
