// The work order and project lists: by work order number and by estimate number, each
// re-sorting itself in place. A worksheet header or line that asks gets the project's road
// location, section data, work codes and structure numbers; an inventory issue its road and
// structure numbers.

#include "work/work_picklists.h"

namespace work {

namespace {

using forms::CompanionFill;
using forms::CopyMode;
using forms::PickColumn;
using forms::fill;
using forms::plain;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

// Tells which number the caller asked by. The fills use it to decide which other number, estimate
// or work order, has to be brought along from the project.
enum class Key { WorkOrder, Estimate };

// The worksheet header's fields from the project, in the order they are written.
std::vector<CompanionFill> headerFills(Key key)
{
    // Only the two work codes are protected from a blank source. The other fields take the
    // project's value even when it is blank, so nothing of a previously chosen project's location
    // or structure numbers stays behind on the header.
    std::vector<CompanionFill> f = {
        fill(q("rtno"), q("route")),
        fill(q("rdname"), q("roadname")),
        fill(q("roadsec"), q("loccode")),
        fill(q("log_point"), q("beglog")),
        fill(q("elog"), q("endlog")),
        fill(q("bloc"), q("fromloc")),
        fill(q("eloc"), q("toloc")),
        fill(q("opno"), q("opno"), CopyMode::WhenSourceNotBlank),
        fill(q("workcode"), q("workcode"), CopyMode::WhenSourceNotBlank),
        fill(q("distrct"), q("distrct")),
        fill(q("sec"), q("sec")),
        fill(q("twp"), q("twp")),
        fill(q("estnum"), q("recnum")),
        fill(q("length"), q("length")),
        fill(q("bridge"), q("bridge")),
        fill(q("culv_no"), q("culv_no")),
        fill(q("sign_no"), q("sign_no")),
        fill(q("guard_no"), q("guard_no")),
    };
    // estnum is written for both keys by the list above, but the work order is added only when the
    // estimate was picked; otherwise project is the asking field itself. A project with no work
    // order yet leaves the header's number as it was.
    if (key == Key::Estimate)
        f.push_back(fill(q("project"), q("workord"), CopyMode::WhenSourceNotBlank));
    return f;
}

// The worksheet line's fields from the project.
std::vector<CompanionFill> lineFills(Key key)
{
    // The line holds the same project data as the header under partly different names: route for
    // rtno, loccode for roadsec and blog for log_point. A field added to one list usually has to
    // be checked against the other's naming.
    std::vector<CompanionFill> f = {
        fill(q("route"), q("route")),
        fill(q("rdname"), q("roadname")),
        fill(q("loccode"), q("loccode")),
        fill(q("blog"), q("beglog")),
        fill(q("elog"), q("endlog")),
        fill(q("bloc"), q("fromloc")),
        fill(q("eloc"), q("toloc")),
        fill(q("opno"), q("opno"), CopyMode::WhenSourceNotBlank),
        fill(q("workcode"), q("workcode"), CopyMode::WhenSourceNotBlank),
        fill(q("distrct"), q("distrct")),
        fill(q("sec"), q("sec")),
        fill(q("twp"), q("twp")),
        fill(q("length"), q("length")),
        fill(q("bridge"), q("bridge")),
        fill(q("culv_no"), q("culv_no")),
        fill(q("sign_no"), q("sign_no")),
        fill(q("guard_no"), q("guard_no")),
    };
    // Each key brings the number that the user did not pick. Picked by work order, a project with
    // recnum 512 puts 512 into estnum; picked by estimate, its workord goes into project, unless
    // it is blank, in which case the line keeps the work order it had.
    if (key == Key::WorkOrder)
        f.push_back(fill(q("estnum"), q("recnum")));
    else
        f.push_back(fill(q("project"), q("workord"), CopyMode::WhenSourceNotBlank));
    return f;
}

forms::PickListDescription workOrderList(const char* name, const char* order, const char* key,
                                         std::vector<PickColumn> columns)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = d.heading = q("Select Work Order/Project");
    // The filter is empty, so projects of every kind and state are offered; only the order differs
    // between the two lists.
    d.table = {q("project2"), q("project"), q(order), QString()};
    d.missingNotice = q("Project/Work Order File not found");
    d.key = q(key);
    d.columns = std::move(columns);
    // Applies where neither a key rule nor a companion case settles the matter: the key is then
    // written to the field that asked.
    d.handBack.fallback = forms::Fallback::WriteField;
    // Every button re-sorts this list; none returns the estimate list to its opening order.
    d.sortButtons = {
        {q("Road Name"), q("roadname"), {}},
        {q("Route"), q("route"), {}},
        {q("Work Order"), q("workord"), {}},
        {q("Issue Date"), q("wodate"), {}},
    };
    return d;
}

PickColumn column(const char* field, const char* label, int width) { return {q(field), q(label), width}; }

} // namespace

forms::PickListDescription getwork()
{
    auto d = workOrderList("getwork", "workord", "workord",
                           {column("workord", "Project/\nWork Order", 70), column("pdesc", "Description", 150),
                            column("wodate", "Date", 60), column("replacev", "Estimate", 80),
                            column("route", "Route", 50), column("roadname", "Road Name", 100),
                            column("loccode", "Road Sec", 90), column("fromloc", "From Loc.", 100),
                            column("toloc", "To Loc.", 100)});
    // Each of these variables receives the list's key, the work order number. Only the whole
    // record names below bring further project fields with them.
    d.handBack.keyRules = {
        forms::assignVariable(stem(q("project"), 2)), forms::assignVariable(stem(q("project"), 3)),
        forms::assignVariable(stem(q("wonum"), 2)),   forms::assignVariable(stem(q("projectb"), 1)),
        forms::assignVariable(stem(q("projecte"), 1)),
    };
    // The inventory issue keeps the road and structure numbers under names of its own, such as
    // bridgenum for bridge and culvertnum for culv_no. It gets no work codes, locations or
    // estimate number, and blank project values are copied as well.
    d.handBack.companions = {
        {plain(q("rm3head.project")), headerFills(Key::WorkOrder)},
        {plain(q("rm3det.project")), lineFills(Key::WorkOrder)},
        {plain(q("rsal.project")),
         {fill(q("route_no"), q("route")), fill(q("roadname"), q("roadname")), fill(q("bridgenum"), q("bridge")),
          fill(q("culvertnum"), q("culv_no")), fill(q("signnum"), q("sign_no")), fill(q("guardnum"), q("guard_no"))}},
    };
    return d;
}

forms::PickListDescription getwork2()
{
    // recnum is the estimate number that goes back to the caller; replacev, headed "Estimate", is
    // only displayed and is handed to no record.
    auto d = workOrderList("getwork2", "recnum", "recnum",
                           {column("recnum", "Estimate #", 50), column("pdesc", "Description", 150),
                            column("wodate", "Date", 60), column("workord", "Project/\nWork Order", 80),
                            column("route", "Route", 50), column("roadname", "Road Name", 100),
                            column("replacev", "Estimate", 90), column("loccode", "Road \nSection", 50),
                            column("fromloc", "From Loc.", 100), column("toloc", "To Loc.", 100)});
    d.handBack.keyRules = {
        forms::assignVariable(stem(q("recnum"), 2)),
        forms::assignVariable(stem(q("estnum"), 2)),
        forms::assignVariable(stem(q("estnum"), 3)),
    };
    // Passing Key::Estimate is what makes these fills carry the work order too. There is no
    // inventory issue case here, since an issue asks by project and is served by getwork.
    d.handBack.companions = {
        {plain(q("rm3head.estnum")), headerFills(Key::Estimate)},
        {plain(q("rm3det.estnum")), lineFills(Key::Estimate)},
    };
    return d;
}

} // namespace work
