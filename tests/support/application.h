#pragma once
// Widgets need an application object; gtest_main makes none, so the first test that shows a
// widget makes one for the whole run.

#include <QApplication>

namespace testsupport {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        app = new QApplication(argc, argv);
    return *app;
}

} // namespace testsupport
