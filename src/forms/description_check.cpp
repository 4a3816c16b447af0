#include "forms/description_check.h"

#include "forms/pick_list_registry.h"

#include <algorithm>
#include <utility>

namespace forms {

namespace {

struct Entry {
    NameTest test;
    QString outcome; // tests with equal outcomes may shadow each other freely
};

void collect(QStringList& out, const QString& where, const std::vector<Entry>& entries)
{
    for (size_t later = 0; later < entries.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            if (entries[earlier].outcome == entries[later].outcome)
                continue;
            if (shadows(entries[earlier].test, entries[later].test)) {
                out.append(QStringLiteral("%1: %2 is taken by %3 listed before it")
                               .arg(where, entries[later].test.describe(), entries[earlier].test.describe()));
                break;
            }
        }
    }
}

QString modeName(CopyMode m)
{
    switch (m) {
    case CopyMode::Always: return QStringLiteral("always");
    case CopyMode::WhenSourceNotBlank: return QStringLiteral("source");
    case CopyMode::WhenTargetBlank: return QStringLiteral("target");
    }
    return {};
}

} // namespace

QStringList findShadowedNames(const PickListDescription& d)
{
    QStringList out;
    std::vector<Entry> block1;
    for (size_t i = 0; i < d.handBack.keyRules.size(); ++i) {
        const KeyRule& r = d.handBack.keyRules[i];
        QString outcome = r.custom ? QStringLiteral("custom#%1").arg(i)
                                   : QStringLiteral("%1:%2").arg(int(r.action)).arg(r.column.toLower());
        for (const SideAssignment& s : r.side)
            outcome += QStringLiteral("|%1=%2").arg(s.variable.toLower(), s.source.toLower());
        block1.push_back({r.test, outcome});
    }
    collect(out, d.name + QStringLiteral(" block 1"), block1);

    std::vector<Entry> block2;
    for (size_t i = 0; i < d.handBack.companions.size(); ++i) {
        const CompanionCase& c = d.handBack.companions[i];
        QString outcome;
        for (const CompanionFill& f : c.fills) {
            if (f.compute || f.when)
                outcome += QStringLiteral("|computed#%1").arg(i);
            else
                outcome += QStringLiteral("|%1%2=%3:%4:%5")
                               .arg(f.toVariable ? QStringLiteral("var ") : QString(), f.target.toLower(),
                                    f.source.toLower(), modeName(f.mode))
                               .arg(int(f.blank));
        }
        block2.push_back({c.test, outcome});
    }
    collect(out, d.name + QStringLiteral(" block 2"), block2);
    return out;
}

QStringList findShadowedCases(const Dispatcher& dispatcher)
{
    std::vector<Entry> entries;
    for (size_t i = 0; i < dispatcher.cases().size(); ++i) {
        const DispatchCase& c = dispatcher.cases()[i];
        QString outcome;
        if (c.choose || c.action.routine)
            outcome = QStringLiteral("run#%1").arg(i);
        else
            outcome = c.action.pickList.toLower() + QLatin1Char('|')
                      + (c.action.check ? c.action.check->file.toLower() : QString());
        for (const NameTest& t : c.tests)
            entries.push_back({t, outcome});
    }
    QStringList out;
    collect(out, dispatcher.name(), entries);
    return out;
}

QStringList checkPickList(const PickListDescription& d)
{
    QStringList out = findShadowedNames(d);
    if (d.name.isEmpty())
        out.append(QStringLiteral("a pick-list without a name"));
    if (d.key.isEmpty())
        out.append(QStringLiteral("%1: no key column").arg(d.name));
    if (d.table.alias.isEmpty() || d.table.file.isEmpty())
        out.append(QStringLiteral("%1: no table").arg(d.name));
    if (d.columns.empty())
        out.append(QStringLiteral("%1: no columns").arg(d.name));
    if (d.readsOnlyShownColumns
        && std::none_of(d.columns.begin(), d.columns.end(),
                        [&](const PickColumn& c) { return c.field.compare(d.key, Qt::CaseInsensitive) == 0; }))
        out.append(QStringLiteral("%1: reads only its shown columns but does not show its key %2").arg(d.name, d.key));
    for (const SortButton& b : d.sortButtons) {
        if (!b.sibling.isEmpty() && !PickListRegistry::instance().find(b.sibling))
            out.append(QStringLiteral("%1: the button \"%2\" opens %3, which is not registered")
                           .arg(d.name, b.caption, b.sibling));
    }
    return out;
}

QStringList checkRegisteredPickLists()
{
    QStringList out;
    for (const PickListDescription* d : PickListRegistry::instance().all())
        out += checkPickList(*d);
    return out;
}

} // namespace forms
