// The cost-table lists: materials (kind "M") by code, description and vendor, and the whole
// table by code. The code goes to a criterion or the field that asked; the unit cost, and for
// some records the description or unit type, go to the records that price a material.

#include "materials/materials_picklists.h"

#include "materials/fuel_price.h"

namespace materials {

namespace {

using forms::CompanionCase;
using forms::PickColumn;
using forms::fill;
using forms::plain;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

PickColumn code() { return {q("cd"), q("Code"), 100}; }
PickColumn description() { return {q("matdesc"), q("Description"), 200}; }
PickColumn cost() { return {q("unit"), q("Cost"), 75}; }
PickColumn unitType() { return {q("unittype"), q("Type Unit"), 75}; }
PickColumn vendor() { return {q("vendor"), q("Vendor"), 200}; }

std::vector<CompanionCase> records()
{
    std::vector<CompanionCase> out = {
        {plain(q("ditchwrk.mat1")), {fill(q("mat1cost"), q("unit"))}},
        {plain(q("rm3det.mat1")), {fill(q("mat1cost"), q("unit"))}},
        {plain(q("wodetail.mat1")), {fill(q("mat1cost"), q("unit")), fill(q("unittype"), q("unittype"))}},
        {plain(q("ttran.item")), {fill(q("ucost"), q("unit")), fill(q("idesc"), q("matdesc"))}},
        {plain(q("ttran2.item")), {fill(q("ucost"), q("unit")), fill(q("idesc"), q("matdesc"))}},
        {plain(q("RM3DET.FUELPART")), {fill(q("fuelunit"), q("unit")), pricedFuel()}},
        {plain(q("RM3time.FUELPART")), {fill(q("fuelunit"), q("unit")), pricedFuel()}},
    };
    for (int n = 1; n <= 5; ++n)
        out.push_back({plain(QStringLiteral("RM3time.mat%1").arg(n)), {fill(QStringLiteral("mat%1cost").arg(n), q("unit"))}});
    return out;
}

forms::PickListDescription costList(const char* name, const char* heading, const char* order, bool materialsOnly,
                                    std::vector<PickColumn> columns)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = q("Select Materials");
    d.heading = q(heading);
    d.table = {q("mtable"), q("mtable"), q(order), materialsOnly ? q("cdtype == \"M\"") : QString()};
    d.missingNotice = q("Cost Table File not found");
    d.key = q("cd");
    d.columns = std::move(columns);
    using forms::assignVariable;
    d.handBack.keyRules = {
        assignVariable(stem(q("cd"), 2)),
        assignVariable(stem(q("cmat"), 1), {}, {{q("newcost"), q("unit")}}),
        assignVariable(stem(q("mat"), 2)),
        assignVariable(stem(q("item"), 2)),
    };
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = records();
    if (materialsOnly) {
        auto button = [&](const char* caption, const char* tag, const char* list) {
            return forms::SortButton{q(caption), q(tag), qstrcmp(list, name) == 0 ? QString() : q(list)};
        };
        d.sortButtons = {button("Description", "matdesc", "getmat2"), button("Supplier", "vendor", "getmat3"),
                         button("Material", "cd", "getmat")};
    }
    return d;
}

} // namespace

forms::PickListDescription getmat()
{
    return costList("getmat", "Select Materials", "cd", true, {code(), description(), cost(), unitType(), vendor()});
}

forms::PickListDescription getmat2()
{
    return costList("getmat2", "Select Materials", "matdesc", true, {description(), code(), cost(), unitType(), vendor()});
}

forms::PickListDescription getmat3()
{
    return costList("getmat3", "Select Materials", "vendor", true, {vendor(), code(), description(), cost(), unitType()});
}

forms::PickListDescription getmtab()
{
    return costList("getmtab", "Select Materials/Equipment from Cost Table File", "cd", false,
                    {code(), {q("cdtype"), QString(), 20}, description(), cost(), unitType(), vendor()});
}

} // namespace materials
