#pragma once
// The program-wide key route: every key press reaches the screen that holds the focused
// control before the control itself (Screen::screenKeyPress), and F10 is bound here once for the
// whole program, to the active screen's f10key. Installed once on the application; screens
// install it when the first of them is made, so it is in place however the program starts.
// F1, wherever the focus is, goes to the help key's handler when one is set.

#include <QObject>

#include <functional>

class QWidget;

namespace forms {

class Screen;

class KeyRouter : public QObject {
    Q_OBJECT
public:
    // Installs the router on the running application once; later calls do nothing.
    static void ensureInstalled();
    // The screen a widget belongs to: the nearest Screen among its parents inside its window.
    static Screen* screenOf(QObject* object);
    // What F1 does, given the focused widget (or the active window); empty: F1 is left alone.
    static void setHelpKey(std::function<void(QWidget* focus)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace forms
