// The five sign lists: one screen in five orders over the numbered signs that are not marked
// history. A criterion gets the sign's identifier, number or legend by its stem; a record's
// field gets the identifier; a worksheet, worksheet line, issue and (from the lists by
// identifier and by legend) a work order and a response log call get the sign's location where
// the sign has one.

#include "assets/asset_picklists.h"
#include "assets/sign_adding.h"

#include "data/cursor.h"
#include "data/text_tidy.h"

namespace assets {

namespace {

using forms::CopyMode;
using forms::fill;

QString q(const char* s) { return QString::fromLatin1(s); }

std::vector<forms::CompanionFill> signLocation(const char* route, const char* roadName, const char* logPoint,
                                               const char* section, const char* from, const char* township)
{
    const CopyMode m = CopyMode::WhenSourceNotBlank;
    return {fill(q(route), q("route_no"), m),   fill(q(roadName), q("road_name"), m), fill(q(logPoint), q("log_point"), m),
            fill(q(section), q("loccode"), m), fill(q(from), q("fromloc"), m),        fill(q(township), q("unit"), m)};
}

const forms::PickColumn kId{q("sign_id"), q("Sign ID"), 75};
const forms::PickColumn kNo{q("sign_no"), q("Sign #"), 75};
const forms::PickColumn kLegend{q("legend"), q("MUTCD"), 50};
const forms::PickColumn kDesc{q("desc"), q("Description"), 75};
const forms::PickColumn kRoute{q("route_no"), q("Route"), 50};
const forms::PickColumn kRoad{q("road_name"), q("Road Name"), 125};
const forms::PickColumn kTwp{q("unit"), q("Twp"), 25};
const forms::PickColumn kLog{q("log_point"), q("Log Point"), 75};
const forms::PickColumn kSide{q("side"), QString(), 10};
const forms::PickColumn kDir{q("dirface"), q("Dir"), 10};
const forms::PickColumn kSection{q("loccode"), q("Road Section"), 75};
const forms::PickColumn kComments{q("comments"), q("Comments"), 75};

// Numbered signs still in service: an identifier with any character that is not a blank, and
// no history mark.
bool offered(data::Cursor& row, const forms::LookupContext&)
{
    if (row.value(QStringLiteral("sign_id")).asText().trimmed().isEmpty())
        return false;
    return data::text::withoutTrailingBlanks(row.value(QStringLiteral("activity")).asText()) != QLatin1String("Y");
}

forms::PickListDescription signList(const char* name, const char* order, std::vector<forms::PickColumn> columns,
                                    bool locatesWorkOrders)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = d.heading = q("Select Sign ");
    d.table = {q("sign2"), q("sign"), q(order), QString()};
    d.missingNotice = q("Sign File not found");
    d.rowFilter = offered;
    d.key = q("sign_id");
    d.columns = std::move(columns);
    d.sortLabel = q("Sort Signs by:");
    d.sortButtons = {
        {q("Road Name"), q("roadname"), q("getsignrd")},
        // Re-sorted in place, the list by route runs along each route by log point.
        {q("Route"), q("slog2"), q("getsignrt")},
        {q("Sign ID"), q("sign_id"), q("getsignid")},
        {q("Sign #"), q("sign_no"), q("getsignno")},
        {q("MUTCD"), q("legend"), q("getsignmu")},
    };

    using forms::assignVariable;
    using forms::stem;
    using forms::writeField;
    d.handBack.keyRules = {
        assignVariable(stem(q("leg"), 1), q("legend")),
        assignVariable(stem(q("signnum"), 2), q("sign_id")),
        assignVariable(stem(q("signno"), 2), q("sign_id")),
        assignVariable(stem(q("signid"), 2), q("sign_id")),
        // Picture and material records are fields, although they begin like a sign criterion.
        writeField(stem(q("signmat"), 1), q("sign_id")),
        writeField(stem(q("signpic"), 1), q("sign_id")),
        assignVariable(stem(q("sign"), 1), q("sign_no")),
        assignVariable(stem(q("sign"), 2), q("sign_no")),
        assignVariable(stem(q("stru"), 2), q("sign_no")),
        assignVariable(stem(q("signno"), 3), q("sign_no")),
    };
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = {
        {forms::plain(q("rm3det.sign_no")), signLocation("route", "rdname", "blog", "loccode", "bloc", "twp")},
        {forms::plain(q("rm3head.sign_no")), signLocation("rtno", "rdname", "log_point", "roadsec", "bloc", "twp")},
    };
    if (locatesWorkOrders) {
        d.handBack.companions.push_back(
            {forms::plain(q("project.sign_no")), signLocation("route", "roadname", "beglog", "loccode", "fromloc", "twp")});
        d.handBack.companions.push_back(
            {forms::plain(q("zlog.sign_no")), signLocation("route", "rdname", "log_point", "loccode", "location", "twp")});
    }
    d.handBack.companions.push_back({forms::plain(q("rsal.signnum")),
                                     {fill(q("route_no"), q("route_no"), CopyMode::WhenSourceNotBlank),
                                      fill(q("roadname"), q("road_name"), CopyMode::WhenSourceNotBlank)}});
    addSignEditing(d);
    return d;
}

} // namespace

forms::PickListDescription getsignid()
{
    return signList("getsignid", "sign_id",
                    {kId, kNo, kLegend, kDesc, kRoute, kRoad, kTwp, kLog, kSide, kDir, kSection, kComments}, true);
}
forms::PickListDescription getsignno()
{
    return signList("getsignno", "sign_no",
                    {kNo, kId, kLegend, kDesc, kRoute, kRoad, kTwp, kLog, kSide, kDir, kSection, kComments}, false);
}
forms::PickListDescription getsignrd()
{
    return signList("getsignrd", "roadname",
                    {kRoad, kNo, kId, kLegend, kDesc, kRoute, kTwp, kLog, kSide, kDir, kSection, kComments}, false);
}
forms::PickListDescription getsignrt()
{
    return signList("getsignrt", "route",
                    {kRoute, kNo, kId, kLegend, kDesc, kRoad, kTwp, kLog, kSide, kDir, kSection, kComments}, false);
}
forms::PickListDescription getsignmu()
{
    return signList("getsignmu", "legend",
                    {kLegend, kId, kNo, kDesc, kRoute, kRoad, kTwp, kLog, kSide, kDir, kSection, kComments}, true);
}

} // namespace assets
