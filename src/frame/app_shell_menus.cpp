#include "frame/app_shell_menus.h"

#include "frame/screen_registry.h"

namespace frame::shell {

std::vector<ScreenGroup> screenGroups()
{
    const ScreenRegistry& registry = ScreenRegistry::instance();
    std::vector<ScreenGroup> out;
    for (const MenuGroup& g : registry.groups()) {
        ScreenGroup group{g.menuTitle, g.heading, {}};
        for (const ScreenEntry& e : registry.all())
            if (e.group == g.key)
                group.screens.push_back({e.id, e.caption});
        if (!group.screens.empty())
            out.push_back(std::move(group));
    }
    return out;
}

QString defaultCaption(const QString& id)
{
    const ScreenEntry* e = ScreenRegistry::instance().entry(id);
    return e && !e->caption.isEmpty() ? e->caption : id;
}

QString withAccessKey(const QString& caption, QString& used)
{
    auto freeAt = [&](qsizetype i) {
        const QChar c = caption.at(i);
        return c.isLetterOrNumber() && !used.contains(c.toLower());
    };
    qsizetype at = -1;
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
        if ((i == 0 || caption.at(i - 1).isSpace()) && freeAt(i))
            at = i;
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
        if (freeAt(i))
            at = i;
    QString marked = caption;
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (at < 0)
        return marked;
    used += caption.at(at).toLower();
    // Each "&" before the letter was doubled.
    const qsizetype shift = caption.left(at).count(QLatin1Char('&'));
    return marked.insert(at + shift, QLatin1Char('&'));
}

std::vector<QString> toolbarScreens()
{
    std::vector<QString> ids;
    for (const ScreenGroup& g : screenGroups())
        for (const ScreenItem& s : g.screens)
            if (ScreenRegistry::instance().entry(s.id)->toolbar)
                ids.push_back(s.id);
    return ids;
}

} // namespace frame::shell
