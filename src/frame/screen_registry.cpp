#include "frame/screen_registry.h"

#include <QWidget>

#include <algorithm>

namespace frame {

std::function<void(QWidget*)> opener(std::function<QWidget*(QWidget*)> make, OpenAs as)
{
    return [make = std::move(make), as](QWidget* parent) {
        QWidget* screen = make(parent);
        screen->setWindowFlag(Qt::Window);
        if (as == OpenAs::Modal)
            screen->setWindowModality(Qt::ApplicationModal);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        screen->raise();
        screen->activateWindow();
    };
}

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(ScreenEntry entry)
{
    auto same = std::find_if(entries_.begin(), entries_.end(), [&](const ScreenEntry& e) { return e.id == entry.id; });
    if (same != entries_.end())
        *same = std::move(entry);
    else
        entries_.push_back(std::move(entry));
}

const ScreenEntry* ScreenRegistry::find(const QString& id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ScreenEntry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

} // namespace frame
