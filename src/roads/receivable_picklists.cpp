#include "roads/receivable_picklists.h"

#include "forms/pick_list_registry.h"

namespace roads {

namespace {

const QString kByIdentifier = QStringLiteral("tunit");
const QString kByName = QStringLiteral("tname");

forms::PickListDescription receivableList(const char* name, const QString& order)
{
    using namespace forms;
    PickListDescription d;
    d.name = QString::fromLatin1(name);
    d.caption = d.heading = QStringLiteral("Select A/R Identifier");
    d.table.alias = QStringLiteral("townr2");
    d.table.file = QStringLiteral("townr");
    d.table.order = order;
    d.key = QStringLiteral("unit");
    d.handBack.keyRules = {
        assignVariable(stem(QStringLiteral("rtwp"), 2)),
        assignVariable(stem(QStringLiteral("unit"), 2)),
        assignVariable(stem(QStringLiteral("billto"), 1)),
    };
    d.handBack.fallback = Fallback::WriteField;
    return d;
}

forms::PickColumn identifier() { return {QStringLiteral("unit"), QStringLiteral("A/R ID"), 100}; }
forms::PickColumn balance() { return {QStringLiteral("balance"), QStringLiteral("Current Balance"), 120}; }

} // namespace

forms::PickListDescription gettwpr()
{
    auto d = receivableList("gettwpr", kByIdentifier);
    d.columns = {identifier(), {QStringLiteral("tname"), QString(), 300}, balance()};
    d.sortButtons = {
        {QStringLiteral("A/R Identifier"), kByIdentifier, QString()},
        {QStringLiteral("Company Name"), kByName, QStringLiteral("gettwpr2")},
    };
    return d;
}

forms::PickListDescription gettwpr2()
{
    auto d = receivableList("gettwpr2", kByName);
    d.columns = {{QStringLiteral("tname"), QStringLiteral("A/R NAME"), 300}, identifier(), balance()};
    d.sortButtons = {
        {QStringLiteral("A/R Identifier"), kByIdentifier, QStringLiteral("gettwpr")},
        {QStringLiteral("Company Name"), kByName, QString()},
    };
    return d;
}

void registerReceivablePickLists()
{
    auto& registry = forms::PickListRegistry::instance();
    registry.add(gettwpr());
    registry.add(gettwpr2());
}

} // namespace roads
