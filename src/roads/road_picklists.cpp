#include "roads/road_picklists.h"

#include "forms/pick_list_registry.h"
#include "roads/mail_picklists.h"
#include "roads/receivable_picklists.h"
#include "roads/road_companion_fills.h"
#include "roads/township_picklists.h"

namespace roads {

namespace {

using forms::PickColumn;

const QString kCaption = QStringLiteral("Select Road Section");

// The road master's columns as the lists show them.
PickColumn roadName() { return {QStringLiteral("roadname"), QStringLiteral("Road Name"), 220}; }
PickColumn route() { return {QStringLiteral("route"), QStringLiteral("Route"), 70}; }
PickColumn sectionCode() { return {QStringLiteral("loccode"), QStringLiteral("Road Sec."), 110}; }
PickColumn fromLocation() { return {QStringLiteral("fromloc"), QStringLiteral("From Location"), 190}; }
PickColumn toLocation() { return {QStringLiteral("toloc"), QStringLiteral("To Location"), 190}; }
PickColumn surfaceType() { return {QStringLiteral("type"), QStringLiteral("Type"), 100}; }

forms::PickListDescription roadSectionList(const char* name, const QString& heading, const QString& alias,
                                           const QString& order, const QString& key,
                                           std::vector<PickColumn> columns, std::vector<forms::NameTest> stems)
{
    forms::PickListDescription d;
    d.name = QString::fromLatin1(name);
    d.caption = kCaption;
    d.heading = heading;
    d.table.alias = alias;
    d.table.file = QStringLiteral("rdmast");
    d.table.order = order;
    d.key = key;
    d.columns = std::move(columns);
    for (const forms::NameTest& s : stems)
        d.handBack.keyRules.push_back(forms::assignVariable(s));
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

using forms::stem;

} // namespace

forms::PickListDescription getroad()
{
    auto d = roadSectionList("getroad", QStringLiteral("Select Road Section By Road Name"), QStringLiteral("rdmasts"),
                             QStringLiteral("RR"), QStringLiteral("roadname"),
                             {roadName(), route(), sectionCode(), fromLocation(), toLocation(), surfaceType()},
                             {stem("road", 1), stem("rdnam", 2), stem("road", 2), stem("road", 3), stem("rdname", 3)});
    d.handBack.companions = roadSectionCompanions(RoadSectionList::ByRoadName);
    return d;
}

forms::PickListDescription getroute()
{
    auto d = roadSectionList("getroute", QStringLiteral("Select Road Section by Route"), QStringLiteral("rdmasts"),
                             QStringLiteral("ROUTE"), QStringLiteral("route"),
                             {route(), roadName(), sectionCode(), fromLocation(), toLocation(), surfaceType()},
                             {stem("rout", 1), stem("rout", 2), stem("rout", 3)});
    d.handBack.companions = roadSectionCompanions(RoadSectionList::ByRoute);
    return d;
}

forms::PickListDescription getrdsec()
{
    auto d = roadSectionList("getrdsec", QStringLiteral("Select Road Section "), QStringLiteral("rdmasts"),
                             QStringLiteral("loccode"), QStringLiteral("loccode"),
                             {sectionCode(), route(), roadName(), fromLocation(), toLocation(), surfaceType()},
                             {stem("locc", 1), stem("loc", 2), stem("loc", 3), stem("roadsec", 2)});
    d.handBack.companions = roadSectionCompanions(RoadSectionList::BySectionCode);
    return d;
}

forms::PickListDescription getrdblc()
{
    auto d = roadSectionList("getrdblc", QStringLiteral("Select Road Beginning Location"), QStringLiteral("rdmasts"),
                             QStringLiteral("fromloc"), QStringLiteral("fromloc"),
                             {fromLocation(), toLocation(), sectionCode(), route(), roadName(), surfaceType()},
                             {stem("bloc", 2)});
    d.handBack.companions = roadSectionCompanions(RoadSectionList::ByBeginLocation);
    return d;
}

forms::PickListDescription getrdelc()
{
    auto d = roadSectionList("getrdelc", QStringLiteral("Select Road Ending Location"), QStringLiteral("rdmasts"),
                             QStringLiteral("toloc"), QStringLiteral("toloc"),
                             {toLocation(), fromLocation(), sectionCode(), route(), roadName(), surfaceType()},
                             {stem("eloc", 2)});
    d.handBack.companions = roadSectionCompanions(RoadSectionList::ByEndLocation);
    return d;
}

forms::PickListDescription getsubd()
{
    // Five labels over six columns: the to-location goes unlabelled, as the list always showed it.
    PickColumn subdivision{QStringLiteral("subdiv"), QStringLiteral("Subdivision"), 190};
    PickColumn location = sectionCode();
    location.label = QStringLiteral("Location");
    PickColumn to = toLocation();
    to.label.clear();
    auto d = roadSectionList("getsubd", QStringLiteral("Select Subdivision "), QStringLiteral("rdmasts"),
                             QStringLiteral("subdiv"), QStringLiteral("subdiv"),
                             {subdivision, location, route(), roadName(), fromLocation(), to},
                             {stem("subdiv", 1), stem("subdiv", 3), stem("subdiv", 2)});
    d.handBack.companions = roadSectionCompanions(RoadSectionList::BySubdivision);
    return d;
}

forms::PickListDescription getsnrte()
{
    auto d = roadSectionList("getsnrte", QStringLiteral("Select Snow Route "), QStringLiteral("rdmast2"),
                             QStringLiteral("ROUTE"), QStringLiteral("snroute"),
                             {{QStringLiteral("snroute"), QStringLiteral("Snow Route"), 80}, roadName(), sectionCode(),
                              fromLocation(), toLocation(), surfaceType()},
                             {stem("srout", 1), stem("snrout", 2)});
    // A snow route is a section whose route is its own snow route.
    d.table.filter = QStringLiteral("NOT EMPTY(route) AND route == snroute");
    return d;
}

void registerRoadPickLists()
{
    auto& registry = forms::PickListRegistry::instance();
    for (auto make : {getroad, getroute, getrdsec, getrdblc, getrdelc, getsubd, getsnrte})
        registry.add(make());
}

void registerRoadLocationPickLists()
{
    registerRoadPickLists();
    registerTownshipPickLists();
    registerReceivablePickLists();
    registerMailPickLists();
}

} // namespace roads
