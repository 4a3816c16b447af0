#include "frame/screen_registry.h"

#include "forms/window_fit.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace frame {

namespace {

constexpr const char* kScreenIdProperty = "screenId";

} // namespace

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
            screen->setProperty(kScreenIdProperty, ScreenRegistry::instance().openingId());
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
        if (entry.helpTopic == 0)
            entry.helpTopic = same->helpTopic;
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

bool ScreenRegistry::open(const QString& id, QWidget* parent)
{
    const ScreenEntry* e = find(id);
    if (!e)
        return false;
    // Copied: an entry may be replaced while its screen opens.
    const std::function<void(QWidget*)> open = e->open;
    struct Opening {
        QString& slot;
        QString before;
        ~Opening() { slot = before; }
    } opening{opening_, opening_};
    opening_ = id;
    open(parent);
    return true;
}

int ScreenRegistry::helpTopicOf(const QString& id) const
{
    const ScreenEntry* e = entry(id);
    if (!e)
        return 1;
    if (e->helpTopic > 0)
        return e->helpTopic;
    for (const MenuGroup& g : groups_)
        if (g.key == e->group && g.helpTopic > 0)
            return g.helpTopic;
    return 1;
}

QString screenIdOf(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString id = w->property(kScreenIdProperty).toString();
        if (!id.isEmpty())
            return id;
    }
    return {};
}

const ScreenEntry* ScreenRegistry::find(const QString& id) const
{
    const ScreenEntry* e = entry(id);
    return e && e->open ? e : nullptr;
}

} // namespace frame
