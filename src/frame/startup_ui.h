#pragma once
// The start-up's windows: the main window that `getmain` dresses, the access password screen
// and the application object.

#include "frame/startup.h"

namespace data { class Globals; }

namespace frame {

class MainWindow;

class WindowStartupUi : public StartupUi {
public:
    WindowStartupUi(MainWindow& window, data::Globals& globals) : window_(window), globals_(globals) {}

    void dressMainWindow(Backdrop backdrop, const QString& picturePath) override;
    void runPasswordScreen() override;
    void startApplication() override;

private:
    MainWindow& window_;
    data::Globals& globals_;
};

} // namespace frame
