// The equipment lists: equipment of the cost table (kind "E") and the vehicle file. The key
// goes to a criterion or the field that asked; the hourly cost and the cost per mile go to the
// worksheet, time line and work order records, and one criterion sets both side variables.

#include "materials/materials_picklists.h"

namespace materials {

namespace {

using forms::fill;
using forms::plain;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

std::vector<forms::CompanionFill> costAndMiles(const char* cost, const char* perMile, const char* hourly)
{
    return {fill(q(cost), q(hourly)), fill(q(perMile), q("cpm"))};
}

} // namespace

forms::PickListDescription geteqp()
{
    forms::PickListDescription d;
    d.name = q("geteqp");
    d.caption = d.heading = q("Select Equipment");
    d.table = {q("mtable"), q("mtable"), q("cd"), q("cdtype == \"E\"")};
    d.missingNotice = q("Cost Table File not found");
    d.key = q("cd");
    d.columns = {{q("cd"), q("Code"), 75},
                 {q("matdesc"), q("Description"), 150},
                 {q("unit"), q("Hourly Rate"), 100},
                 {q("cpm"), q("Cost Per Mile"), 100},
                 {q("vendor"), q("Vendor"), 150}};
    using forms::assignVariable;
    d.handBack.keyRules = {
        assignVariable(stem(q("fake"), 1)),
        assignVariable(stem(q("ceq"), 1), {}, {{q("newcost"), q("unit")}, {q("newcpm"), q("cpm")}}),
        assignVariable(stem(q("eq"), 2)),
        assignVariable(stem(q("item"), 2)),
    };
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = {
        {plain(q("ditchwrk.eq1")), {fill(q("eq1cost"), q("unit"))}},
        {plain(q("rm3det.eq1")), costAndMiles("eq1cost", "eq1cpm", "unit")},
        {plain(q("wodetail.eq1")), {fill(q("eq1cost"), q("unit"))}},
        {plain(q("rm3time.eq1")), costAndMiles("eq1cost", "eq1cpm", "unit")},
        {plain(q("rm3time.spreader")), costAndMiles("scost", "scpm", "unit")},
        {plain(q("ttran.item")), {fill(q("ucost"), q("unit")), fill(q("idesc"), q("matdesc"))}},
        {plain(q("ttran2.item")), {fill(q("ucost"), q("unit")), fill(q("idesc"), q("matdesc"))}},
    };
    return d;
}

forms::PickListDescription getveh()
{
    forms::PickListDescription d;
    d.name = q("getveh");
    d.caption = d.heading = q("Select Vehicle/Equipment");
    d.table = {q("vehicle2"), q("vehicle"), q("inv_no"), QString()};
    d.missingNotice = q("Vehicle File not found");
    d.key = q("inv_no");
    d.columns = {{q("inv_no"), q("Vehicle "), 75}, {q("make"), q("Make"), 145},      {q("model"), q("Model"), 145},
                 {q("rental"), q("Cost/Hr."), 60}, {q("miles"), q("Odometer"), 55}, {q("hours"), q("Hours"), 55},
                 {q("date"), q("Date"), 55}};
    using forms::assignVariable;
    d.handBack.keyRules = {
        assignVariable(stem(q("veh"), 2)),
        assignVariable(stem(q("vnum"), 2)),
        assignVariable(stem(q("eqp"), 2), {}, {{q("newcost"), q("rental")}, {q("newcpm"), q("cpm")}}),
        assignVariable(stem(q("eq"), 2)),
        assignVariable(stem(q("veh"), 4)),
    };
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = {
        {plain(q("rm3det.eq1")), costAndMiles("eq1cost", "eq1cpm", "rental")},
        {plain(q("rm3time.eq1")), costAndMiles("eq1cost", "eq1cpm", "rental")},
        {plain(q("rm3time.spreader")), costAndMiles("scost", "scpm", "rental")},
        {plain(q("wodetail.eq1")), {fill(q("eq1cost"), q("rental"))}},
    };
    return d;
}

} // namespace materials
