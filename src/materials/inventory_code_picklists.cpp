// The small code lists of the inventory: locations, item categories, types and sources, and
// the vehicle maintenance codes. Each hands back its code alone, to a criterion whose name
// carries the code's stem or into the field that asked.

#include "materials/materials_picklists.h"

namespace materials {

namespace {

using forms::assignVariable;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

forms::PickListDescription codeList(const char* name, const char* caption, const char* heading, const char* file,
                                    const char* codeField, const char* codeLabel, const char* notice)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = q(caption);
    d.heading = q(heading);
    d.table = {q(file), q(file), q(codeField), QString()};
    d.missingNotice = q(notice);
    d.key = q(codeField);
    d.columns = {{q(codeField), q(codeLabel), 100}, {q("desc"), q("Description"), 500}};
    d.handBack.keyRules = {assignVariable(stem(q(codeField), 2)), assignVariable(stem(q(codeField), 4))};
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace

forms::PickListDescription getinvl()
{
    forms::PickListDescription d;
    d.name = q("getinvl");
    d.caption = d.heading = q("Select Inventory Location");
    d.table = {q("rinvloc"), q("rinvloc"), q("loc"), QString()};
    d.missingNotice = q("Inventory Locations File not found");
    d.key = q("loc");
    d.columns = {{q("loc"), q("Location"), 100}, {q("cname"), QString(), 400}};
    // "cfinvloc" itself is a variable by the first stem: the user's own location.
    d.handBack.keyRules = {assignVariable(stem(q("invloc"), 3)), assignVariable(stem(q("loc"), 4)),
                           assignVariable(stem(q("loc"), 2))};
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

// The category code is three characters against the item's three ("catagory" carries other
// letters at the stems' places, so the item's own field is written).
forms::PickListDescription getrawc()
{
    return codeList("getrawc", "Select Inventory Category", "Inventory Category Table File", "rawcat", "cat",
                    "Category", "Inventory Category File not found");
}

forms::PickListDescription getrawt()
{
    return codeList("getrawt", "Select Inventory Type", "Inventory Type Table File", "rawtype", "type", "Type",
                    "Inventory Type File not found");
}

// The source table's code column is headed by what it holds.
forms::PickListDescription getraws()
{
    return codeList("getraws", "Select Inventory Source", "Inventory Source Table File", "rawsrce", "srce", "Source",
                    "Inventory Source File not found");
}

forms::PickListDescription getvcode()
{
    forms::PickListDescription d;
    d.name = q("getvcode");
    d.caption = d.heading = q("Select Maintenance Code");
    d.table = {q("vemtab2"), q("vemtab"), q("code"), QString()};
    d.missingNotice = q("Vehicle Maintenance Code File not found");
    d.key = q("code");
    d.columns = {{q("code"), q("Code"), 100},           {q("descript"), q("Description"), 150},
                 {q("costcat"), q("Cost Category"), 100}, {q("intcode"), q("Internal Code"), 100},
                 {q("hstcode"), q("Classification\nCustom"), 100}, {q("typecost"), q("M or O"), 50}};
    d.handBack.keyRules = {assignVariable(stem(q("code"), 2)), assignVariable(stem(q("mntcode"), 2))};
    d.handBack.fallback = forms::Fallback::WriteField;
    // One button, in place; the list opens in code order again next time.
    d.sortButtons = {{q("Sort List by Internal Code"), q("intcode"), QString()}};
    return d;
}

} // namespace materials
