// The culvert, bridge and guardrail lists: three orders each, the structure number handed back
// to a criterion by its stem or into the asking field, and the structure's road location copied
// into a worksheet, work order or response log record where the structure has one (a blank or
// zero value never blanks what the record holds).

#include "assets/asset_picklists.h"

#include "data/cursor.h"

namespace assets {

namespace {

using forms::CopyMode;
using forms::fill;

QString q(const char* s) { return QString::fromLatin1(s); }

// Where a structure's location lands in each kind of record, in the order the fills run.
struct LocationFields {
    const char* route;
    const char* roadName;
    const char* logPoint;
    const char* section;
    const char* from;
    const char* to;
    const char* township;
};
// The values follow the member order of LocationFields. All of them are plain strings, so two
// swapped names still compile and would send a value to the wrong column.
constexpr LocationFields kWorksheetLine{"route", "rdname", "blog", "loccode", "bloc", "eloc", "twp"};
constexpr LocationFields kWorksheet{"rtno", "rdname", "log_point", "roadsec", "bloc", "eloc", "twp"};
constexpr LocationFields kWorkOrder{"route", "roadname", "beglog", "loccode", "fromloc", "toloc", "twp"};
constexpr LocationFields kResponseLog{"route", "rdname", "log_point", "loccode", "location", "toloc", "twp"};

// The source columns are the same for every target, and only the receiving names differ: for a
// work order log_point goes to beglog and road_name to roadname. A structure without a township,
// for instance, leaves the record's twp as it is.
std::vector<forms::CompanionFill> locationFills(const LocationFields& into)
{
    const CopyMode m = CopyMode::WhenSourceNotBlank;
    return {fill(q(into.route), q("route_no"), m),   fill(q(into.roadName), q("road_name"), m),
            fill(q(into.logPoint), q("log_point"), m), fill(q(into.section), q("loccode"), m),
            fill(q(into.from), q("fromloc"), m),     fill(q(into.to), q("toloc"), m),
            fill(q(into.township), q("unit"), m)};
}

// Appends after the given fills, and that order counts: where two fills share a target, the later
// one has the last word. lengthFrom() is used in such a pair.
std::vector<forms::CompanionFill> with(std::vector<forms::CompanionFill> fills,
                                       std::initializer_list<forms::CompanionFill> more)
{
    fills.insert(fills.end(), more);
    return fills;
}

// ---- culverts and bridges ----

enum class Kind { Culvert, Bridge };

// The list's own name and the table order it opens in.
struct StructureOrder {
    const char* list;
    const char* order;
};

// Describes one culvert or bridge list. The kind decides the filter, the sibling lists, the
// variables that take the number and the receiving field; the caller adds what sets its own list
// apart, namely name, order and columns.
forms::PickListDescription structureList(Kind kind, const StructureOrder& own, const std::vector<forms::PickColumn>& columns)
{
    const bool culvert = kind == Kind::Culvert;
    forms::PickListDescription d;
    d.name = q(own.list);
    d.caption = d.heading = culvert ? q("Select Culvert") : q("Select Bridge");
    // Culverts and bridges share one table, so the condition on typestr is what keeps bridges out
    // of the culvert lists and culverts out of the bridge lists.
    d.table = {q("culvert2"), q("culvert"), q(own.order), culvert ? q("typestr = \"CULVERT\"") : q("typestr = \"BRIDGE\"")};
    d.missingNotice = q("Culvert/Bridge File not found");
    d.key = q("culv_no");
    d.columns = columns;
    // The third text of each button names the sibling list in that order. It must match the name
    // that list's function passes at the end of the file.
    d.sortButtons = {
        {q("Structure #"), q("culv_no"), culvert ? q("getculv") : q("getbrdg")},
        {q("Road Name"), q("roadname"), culvert ? q("getculrd") : q("getbrgrd")},
        {q("Route"), q("route"), culvert ? q("getculrt") : q("getbrgrt")},
    };
    using forms::assignVariable;
    using forms::stem;
    // Both kinds answer to stru, while culvn and brid belong to one kind each, so these rules do
    // not hand a bridge number to a culvn variable.
    if (culvert)
        d.handBack.keyRules = {assignVariable(stem(q("culvn"), 1)), assignVariable(stem(q("culvn"), 2)),
                               assignVariable(stem(q("culvn"), 3)), assignVariable(stem(q("stru"), 2))};
    else
        d.handBack.keyRules = {assignVariable(stem(q("brid"), 2)), assignVariable(stem(q("stru"), 2))};
    d.handBack.fallback = forms::Fallback::WriteField;

    const CopyMode m = CopyMode::WhenSourceNotBlank;
    // A bridge's length goes only into a work order; a culvert's into the worksheets as well.
    auto worksLength = [&](std::vector<forms::CompanionFill> fills) {
        return culvert ? with(std::move(fills), {fill(q("length"), q("length"), m)}) : fills;
    };
    // The number is read from culv_no for both kinds, but a bridge is recorded in a field of its
    // own: the companions belong to rm3det.culv_no for a culvert and to rm3det.bridge for a
    // bridge.
    const char* field = culvert ? "culv_no" : "bridge";
    auto name = [&](const char* alias) { return forms::plain(q(alias) + QLatin1Char('.') + q(field)); };
    // The work order takes the length for both kinds, so it bypasses worksLength, and it alone
    // takes a width, from diameter_n. The response log gets the location and no measurements.
    d.handBack.companions = {
        {name("rm3det"), worksLength(locationFills(kWorksheetLine))},
        {name("rm3time"), worksLength(locationFills(kWorksheetLine))},
        {name("rm3head"), worksLength(locationFills(kWorksheet))},
        {name("project"),
         with(locationFills(kWorkOrder), {fill(q("length"), q("length"), m), fill(q("width"), q("diameter_n"), m)})},
        {name("zlog"), locationFills(kResponseLog)},
    };
    return d;
}

// These columns are shared, so a change to one shows in each list that uses it; the route, log
// point and section columns also serve the guardrail lists.
const forms::PickColumn kStructureNo{q("culv_no"), q("Structure #"), 100};
const forms::PickColumn kRoute{q("route_no"), q("Route"), 75};
const forms::PickColumn kStructureRoad{q("road_name"), q("Road Name"), 175};
const forms::PickColumn kLogPoint{q("log_point"), q("Log Point"), 75};
const forms::PickColumn kSection{q("loccode"), q("Road Section"), 100};
const forms::PickColumn kTownship{q("unit"), q("Twp"), 50};

// ---- guardrails ----

// The rail's length for a work order: end minus beginning, of the feet and then of the second
// pair, each only where its end is set, so the second pair wins where both are.
forms::CompanionFill lengthFrom(const char* begin, const char* end)
{
    forms::CompanionFill f;
    f.target = q("length");
    // There is no single source column to test for blank, so the condition in f.when decides
    // whether this fill runs.
    f.mode = CopyMode::Always;
    const QString b = q(begin), e = q(end);
    // Holds the column names by value, because the function is called long after this one has
    // returned. A beginning of 120 and an end of 370 give 250.
    f.compute = [b, e](const forms::HandBackContext& c) {
        return data::Value::number(c.column(e).asNumber() - c.column(b).asNumber());
    };
    // Without this test an end left at 0 with a beginning of 120 would store a length of -120.
    f.when = [e](const forms::HandBackContext& c) { return c.column(e).asNumber() > dbf::Decimal::fromInt(0); };
    return f;
}

// The guardrail counterpart of structureList(), with a table of its own and no kinds to tell
// apart.
forms::PickListDescription guardrailList(const char* list, const char* order, std::vector<forms::PickColumn> columns)
{
    forms::PickListDescription d;
    d.name = q(list);
    d.caption = d.heading = q("Select Guardrail");
    d.table = {q("guard2"), q("guard"), q(order), QString()};
    d.missingNotice = q("Guardrail File not found");
    d.key = q("guard_no");
    d.columns = std::move(columns);
    d.sortButtons = {
        {q("Guardrail #"), q("guard_no"), q("getguard")},
        {q("Road Name"), q("roadname"), q("getgrdrd")},
        {q("Route"), q("route"), q("getgrdrt")},
    };
    using forms::assignVariable;
    using forms::stem;
    // Both spellings, guardn and gardn, are matched; without one of them, variables spelled that
    // way would no longer be covered by these rules.
    d.handBack.keyRules = {assignVariable(stem(q("guardn"), 1)), assignVariable(stem(q("guardn"), 2)),
                           assignVariable(stem(q("gardn"), 2)),  assignVariable(stem(q("gardn"), 3)),
                           assignVariable(stem(q("stru"), 2))};
    d.handBack.fallback = forms::Fallback::WriteField;
    // A length goes to the work order alone, and the order of its two fills matters: begfeet 120
    // and endfeet 370 store 250, then btrans 10 and etrans 60, if set, replace it with 50.
    d.handBack.companions = {
        {forms::plain(q("rm3det.guard_no")), locationFills(kWorksheetLine)},
        {forms::plain(q("rm3time.guard_no")), locationFills(kWorksheetLine)},
        {forms::plain(q("rm3head.guard_no")), locationFills(kWorksheet)},
        {forms::plain(q("zlog.guard_no")), locationFills(kResponseLog)},
        {forms::plain(q("project.guard_no")),
         with(locationFills(kWorkOrder), {lengthFrom("begfeet", "endfeet"), lengthFrom("btrans", "etrans")})},
    };
    return d;
}

const forms::PickColumn kGuardNo{q("guard_no"), q("Guardrail #"), 150};
const forms::PickColumn kGuardRoad{q("road_name"), q("Road Name"), 200};

} // namespace

// In this and the lists below, the first column shown is the one the list is ordered by, and the
// name passed equals the function's name, which the sort buttons rely on.
forms::PickListDescription getculv()
{
    return structureList(Kind::Culvert, {"getculv", "culv_no"},
                         {kStructureNo, kRoute, kStructureRoad, kLogPoint, kSection, kTownship});
}
// The order is called roadname but the column is road_name; the two spellings are not
// interchangeable.
forms::PickListDescription getculrd()
{
    return structureList(Kind::Culvert, {"getculrd", "roadname"},
                         {kStructureRoad, kStructureNo, kRoute, kLogPoint, kSection, kTownship});
}
forms::PickListDescription getculrt()
{
    return structureList(Kind::Culvert, {"getculrt", "route"},
                         {kRoute, kStructureRoad, kStructureNo, kLogPoint, kSection, kTownship});
}
forms::PickListDescription getbrdg()
{
    return structureList(Kind::Bridge, {"getbrdg", "culv_no"},
                         {kStructureNo, kRoute, kStructureRoad, kLogPoint, kSection, kTownship});
}
forms::PickListDescription getbrgrd()
{
    return structureList(Kind::Bridge, {"getbrgrd", "roadname"},
                         {kStructureRoad, kStructureNo, kRoute, kLogPoint, kSection, kTownship});
}
// The structure number comes second here, whereas the culvert list by route puts the road name
// second.
forms::PickListDescription getbrgrt()
{
    return structureList(Kind::Bridge, {"getbrgrt", "route"},
                         {kRoute, kStructureNo, kStructureRoad, kLogPoint, kSection, kTownship});
}

// The guardrail lists show no township, yet the location fills still copy it from unit when a rail
// is picked.
forms::PickListDescription getguard()
{
    return guardrailList("getguard", "guard_no", {kGuardNo, kRoute, kGuardRoad, kLogPoint, kSection});
}
forms::PickListDescription getgrdrd()
{
    return guardrailList("getgrdrd", "roadname", {kGuardRoad, kGuardNo, kRoute, kLogPoint, kSection});
}
forms::PickListDescription getgrdrt()
{
    return guardrailList("getgrdrt", "route", {kRoute, kGuardNo, kGuardRoad, kLogPoint, kSection});
}

} // namespace assets
