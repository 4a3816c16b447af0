#include "forms/key_router.h"

#include "forms/screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace forms {

void KeyRouter::ensureInstalled()
{
    static QPointer<KeyRouter> router;
    if (router || !qApp)
        return;
    router = new KeyRouter(qApp);
    qApp->installEventFilter(router);
}

namespace {

std::function<void(QWidget*)>& helpKey()
{
    static std::function<void(QWidget*)> handler;
    return handler;
}

} // namespace

void KeyRouter::setHelpKey(std::function<void(QWidget*)> handler) { helpKey() = std::move(handler); }

Screen* KeyRouter::screenOf(QObject* object)
{
    for (QWidget* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget()) {
        if (auto* screen = qobject_cast<Screen*>(w))
            return screen;
        if (w->isWindow())
            break; // a dialog over a screen (a pick-list) is not part of it
    }
    return nullptr;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // A key event travels from the focused control up through its parents; the screen takes
    // it once, at its first receiver.
    QWidget* focus = QApplication::focusWidget();
    QWidget* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || (focus ? receiver != focus : !receiver->isWindow()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && helpKey()) {
        // Ahead of any shortcut, so that F1 means the same on every screen and dialog.
        if (type == QEvent::KeyPress) {
            const auto handler = helpKey();
            handler(receiver);
        }
        event->accept();
        return true;
    }
    Screen* screen = screenOf(receiver);
    if (!screen)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // F5 and F10 are the screens' keys: keep them from any shortcut or menu.
        if (key->key() == Qt::Key_F5 || key->key() == Qt::Key_F10) {
            event->accept();
            return true;
        }
        return false;
    }
    return screen->screenKeyPress(key);
}

} // namespace forms
