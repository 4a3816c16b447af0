#include "frame/screen_registry.h"

#include "forms/window_fit.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace frame {

std::function<void(QWidget*)> opener(std::function<QWidget*(QWidget*)> make, OpenAs as)
{
    // One window per screen: a second click brings the open one to the front, so two windows
    // never edit the same record under each other.
    auto shown = std::make_shared<QPointer<QWidget>>();
    return [make = std::move(make), as, shown](QWidget* parent) {
        QWidget* screen = *shown;
        if (!screen) {
            screen = make(parent);
            screen->setWindowFlag(Qt::Window);
            if (as == OpenAs::Modal)
                screen->setWindowModality(Qt::ApplicationModal);
            screen->setAttribute(Qt::WA_DeleteOnClose);
            forms::fitIntoAvailableArea(screen);
            *shown = screen;
        }
        if (screen->isMinimized())
            screen->showNormal();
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
    if (same == entries_.end()) {
        entries_.push_back(std::move(entry));
        return;
    }
    if (entry.group.isEmpty()) {
        entry.group = same->group;
        entry.toolbar = same->toolbar;
        entry.report = same->report;
    }
    if (entry.caption.isEmpty())
        entry.caption = same->caption;
    *same = std::move(entry);
}

void ScreenRegistry::addGroup(MenuGroup group)
{
    auto same = std::find_if(groups_.begin(), groups_.end(), [&](const MenuGroup& g) { return g.key == group.key; });
    if (same != groups_.end())
        groups_.erase(same);
    auto at = std::find_if(groups_.begin(), groups_.end(), [&](const MenuGroup& g) { return g.place > group.place; });
    groups_.insert(at, std::move(group));
}

const ScreenEntry* ScreenRegistry::entry(const QString& id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ScreenEntry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

const ScreenEntry* ScreenRegistry::find(const QString& id) const
{
    const ScreenEntry* e = entry(id);
    return e && e->open ? e : nullptr;
}

} // namespace frame
