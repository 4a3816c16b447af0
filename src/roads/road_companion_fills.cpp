#include "roads/road_companion_fills.h"

#include "data/globals.h"
#include "data/text_tidy.h"

namespace roads {

namespace {

using forms::CompanionCase;
using forms::CompanionFill;
using forms::CopyMode;
using forms::plain;

// One field of a caller record's field set: the caller's field and the section column it takes.
struct SetField {
    const char* target;
    const char* source;
    CopyMode mode = CopyMode::Always;
};

// Crew worksheet header.
const std::vector<SetField> kWorksheetHeader = {
    {"rdname", "roadname"}, {"rtno", "route"},     {"roadsec", "loccode"}, {"bloc", "fromloc"},
    {"eloc", "toloc"},      {"log_point", "beglog"}, {"elog", "endlog"},   {"distrct", "distrct"},
    {"sec", "sec"},         {"twp", "twp"},        {"length", "length"},
};

// Crew worksheet lines and time lines.
const std::vector<SetField> kWorksheetLine = {
    {"rdname", "roadname"}, {"route", "route"}, {"loccode", "loccode"}, {"bloc", "fromloc"},
    {"eloc", "toloc"},      {"blog", "beglog"}, {"elog", "endlog"},     {"distrct", "distrct"},
    {"sec", "sec"},         {"twp", "twp"},     {"length", "length"},
};

// Projects: the section's data under the same names, its pavement condition as the priority.
const std::vector<SetField> kProject = {
    {"roadname", "roadname"}, {"route", "route"},       {"loccode", "loccode"},   {"fromloc", "fromloc"},
    {"toloc", "toloc"},       {"twp", "twp"},           {"beglog", "beglog"},     {"endlog", "endlog"},
    {"length", "length"},     {"width", "width"},       {"sec", "sec"},           {"distrct", "distrct"},
    {"indate", "indate"},     {"type", "type"},         {"class", "class"},       {"cond", "cond"},
    {"surfmat", "surfmat"},   {"priority", "pavecond"}, {"adt", "adt"},           {"truckpct", "truckpct"},
    {"inspector", "inspector"},
};

// Culverts: the beginning log point only when it is greater than 0, so a section without one
// does not wipe the structure's own.
const std::vector<SetField> kCulvert = {
    {"road_name", "roadname"}, {"route_no", "route"}, {"loccode", "loccode"}, {"fromloc", "fromloc"},
    {"toloc", "toloc"},        {"subdiv", "subdiv"},  {"unit", "twp"},
    {"log_point", "beglog", CopyMode::WhenSourceNotBlank},
};

// Guardrails: both log points always; no subdivision.
const std::vector<SetField> kGuardrail = {
    {"road_name", "roadname"}, {"route_no", "route"}, {"loccode", "loccode"}, {"fromloc", "fromloc"},
    {"toloc", "toloc"},        {"unit", "twp"},       {"log_point", "beglog"}, {"endlog", "endlog"},
};

// The location lists leave a guardrail's route as it was.
const std::vector<SetField> kGuardrailWithoutRoute = {
    {"road_name", "roadname"}, {"loccode", "loccode"}, {"fromloc", "fromloc"}, {"toloc", "toloc"},
    {"unit", "twp"},           {"log_point", "beglog"}, {"endlog", "endlog"},
};

// Signs (under either alias) and sign pictures.
const std::vector<SetField> kSign = {
    {"road_name", "roadname"}, {"route_no", "route"}, {"roaddir", "roaddir"},
    {"loccode", "loccode"},    {"fromloc", "fromloc"}, {"subdiv", "subdiv"},
};

CompanionFill toFill(const SetField& f)
{
    return forms::fill(QString::fromLatin1(f.target), QString::fromLatin1(f.source), f.mode);
}

// The case for `alias.field`: every field of the set except the one the list has just handed
// back, which already holds the same column.
CompanionCase fromSet(const char* alias, const char* handedBack, const std::vector<SetField>& set)
{
    CompanionCase c{plain(QStringLiteral("%1.%2").arg(QLatin1String(alias), QLatin1String(handedBack))), {}};
    for (const SetField& f : set) {
        if (qstrcmp(f.target, handedBack) != 0)
            c.fills.push_back(toFill(f));
    }
    return c;
}

CompanionCase fills(const char* name, std::vector<CompanionFill> list)
{
    return {plain(QString::fromLatin1(name)), std::move(list)};
}

CompanionFill always(const char* target, const char* source)
{
    return forms::fill(QString::fromLatin1(target), QString::fromLatin1(source));
}

// A response log location fill that the owner rule may hold back.
CompanionFill underOwnerRule(const char* target, const char* source)
{
    CompanionFill f = always(target, source);
    f.when = [](const forms::HandBackContext& c) { return ownerFillsResponseLogLocation(c.globals); };
    return f;
}

// The subdivision list's response log location: "FROM-TO", each without its trailing blanks.
CompanionFill joinedLocation()
{
    CompanionFill f;
    f.target = QStringLiteral("location");
    f.compute = [](const forms::HandBackContext& c) {
        using data::text::withoutTrailingBlanks;
        return data::Value::text(withoutTrailingBlanks(c.column(QStringLiteral("fromloc")).asText()) + QLatin1Char('-')
                                 + withoutTrailingBlanks(c.column(QStringLiteral("toloc")).asText()));
    };
    return f;
}

std::vector<CompanionCase> byRoadName()
{
    return {
        fills("oh1.roadname", {always("route", "route")}),
        fills("zlog.rdname", {always("route", "route"), always("twp", "twp"), always("loccode", "loccode"),
                              underOwnerRule("location", "fromloc"), underOwnerRule("toloc", "toloc"),
                              underOwnerRule("log_point", "beglog")}),
        fromSet("culvert", "road_name", kCulvert),
        fromSet("guard", "road_name", kGuardrail),
        fromSet("sign", "road_name", kSign),
        fromSet("signpic", "road_name", kSign),
        fromSet("sign2", "road_name", kSign),
        fills("sign.inter_road", {always("inter_rout", "route")}),
        fromSet("rm3head", "rdname", kWorksheetHeader),
        fromSet("rm3det", "rdname", kWorksheetLine),
        fromSet("rm3time", "rdname", kWorksheetLine),
        fills("hinv.roadname", {always("route", "route"), always("twp", "twp"), always("subdiv", "subdiv"),
                                always("factor", "factor")}),
        fromSet("project", "roadname", kProject),
        fills("permits.roadname", {always("route", "route"), always("twp", "twp"), always("subdiv", "subdiv")}),
    };
}

std::vector<CompanionCase> byRoute()
{
    return {
        fills("oh1.route", {always("roadname", "roadname")}),
        fills("zlog.route", {always("rdname", "roadname"), always("twp", "twp"), always("loccode", "loccode"),
                             underOwnerRule("location", "fromloc"), underOwnerRule("toloc", "toloc"),
                             underOwnerRule("log_point", "beglog")}),
        fromSet("culvert", "route_no", kCulvert),
        fromSet("guard", "route_no", kGuardrail),
        // Only the sign itself: a route picked for sign2 or a sign picture is written alone.
        fromSet("sign", "route_no", kSign),
        fills("sign.inter_rout", {always("inter_road", "roadname")}),
        fromSet("rm3head", "rtno", kWorksheetHeader),
        fromSet("rm3det", "route", kWorksheetLine),
        fromSet("rm3time", "route", kWorksheetLine),
        fills("hinv.route", {always("roadname", "roadname"), always("twp", "twp"), always("subdiv", "subdiv"),
                             always("factor", "factor")}),
        fromSet("project", "route", kProject),
        fills("permits.route", {always("roadname", "roadname"), always("twp", "twp"), always("subdiv", "subdiv")}),
    };
}

std::vector<CompanionCase> bySectionCode()
{
    return {
        fills("zlog.loccode", {always("route", "route"), always("rdname", "roadname"), always("twp", "twp"),
                               underOwnerRule("location", "fromloc"), underOwnerRule("toloc", "toloc"),
                               underOwnerRule("log_point", "beglog")}),
        fromSet("sign", "loccode", kSign),
        fromSet("sign2", "loccode", kSign),
        fromSet("culvert", "loccode", kCulvert),
        fromSet("guard", "loccode", kGuardrail),
        fromSet("rm3det", "loccode", kWorksheetLine),
        fromSet("rm3time", "loccode", kWorksheetLine),
        fromSet("rm3head", "roadsec", kWorksheetHeader),
        fromSet("project", "loccode", kProject),
    };
}

std::vector<CompanionCase> byBeginLocation()
{
    return {
        fills("zlog.location", {always("route", "route"), always("rdname", "roadname"), always("twp", "twp"),
                                always("loccode", "loccode"), always("toloc", "toloc"), always("log_point", "beglog")}),
        fromSet("sign", "fromloc", kSign),
        fromSet("signpic", "fromloc", kSign),
        fromSet("sign2", "fromloc", kSign),
        fromSet("culvert", "fromloc", kCulvert),
        fromSet("guard", "fromloc", kGuardrailWithoutRoute),
        fromSet("rm3det", "bloc", kWorksheetLine),
        fromSet("rm3head", "bloc", kWorksheetHeader),
        fromSet("project", "fromloc", kProject),
    };
}

std::vector<CompanionCase> byEndLocation()
{
    return {
        fromSet("culvert", "toloc", kCulvert),
        fromSet("guard", "toloc", kGuardrailWithoutRoute),
        fromSet("rm3det", "eloc", kWorksheetLine),
        fromSet("rm3head", "eloc", kWorksheetHeader),
        fromSet("project", "toloc", kProject),
        fills("zlog.toloc", {always("location", "fromloc"), always("route", "route"), always("rdname", "roadname"),
                             always("twp", "twp"), always("loccode", "loccode"), always("log_point", "beglog")}),
    };
}

std::vector<CompanionCase> bySubdivision()
{
    return {
        {plain(QStringLiteral("zlog.loccode")), {joinedLocation()}},
        fills("permits.subdiv", {always("route", "route"), always("twp", "twp"), always("roadname", "roadname")}),
    };
}

} // namespace

std::vector<CompanionCase> roadSectionCompanions(RoadSectionList list)
{
    switch (list) {
    case RoadSectionList::ByRoadName: return byRoadName();
    case RoadSectionList::ByRoute: return byRoute();
    case RoadSectionList::BySectionCode: return bySectionCode();
    case RoadSectionList::ByBeginLocation: return byBeginLocation();
    case RoadSectionList::ByEndLocation: return byEndLocation();
    case RoadSectionList::BySubdivision: return bySubdivision();
    }
    return {};
}

bool ownerFillsResponseLogLocation(const data::Globals& globals)
{
    const QString owner = globals.text(QStringLiteral("cfcompany"));
    return !(owner.size() >= 5 && owner.left(5) == QLatin1String("Orvel"));
}

} // namespace roads
