#pragma once
// The application object `app_application`: started once access is granted, it shows the
// splash while it builds the shell on the main window (menus, toolbars, start form), then the
// window itself, maximised. It binds F10 for the whole program.

namespace frame {

class MainWindow;

void startApplicationShell(MainWindow& window);

} // namespace frame
