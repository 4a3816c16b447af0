// The inventory item lists: five orders over the inventory master, active items of the user's
// location (or of every location while the setting is blank). The key is the item number;
// the records that take an item also take its location, cost, description and units, a
// worksheet line's fuel is priced from it, and maintenance codes go only into blank ones.

#include "materials/materials_picklists.h"

#include "materials/fuel_price.h"
#include "materials/inventory_item_editing.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "forms/lookup_context.h"

namespace materials {

namespace {

using forms::CompanionCase;
using forms::CompanionFill;
using forms::CopyMode;
using forms::PickColumn;
using forms::fill;
using forms::plain;
using forms::stem;

// Turns a run-time `const char*` into a QString; QStringLiteral takes literals alone, so names
// passed as parameters need this.
QString q(const char* s) { return QString::fromLatin1(s); }

// records() tests just Description and ShelfBin; the other three orders get the same companion
// cases and differ in the name, tag and first column given to inventoryList.
enum class Order { Material, Type, Description, ShelfBin, Supplier };

PickColumn column(const char* field)
{
    // Field name, then heading and width. The table is static, so it is built on the first call
    // and reused for later columns.
    static const std::pair<const char*, std::pair<const char*, int>> columns[] = {
        {"tagnum", {"Material", 120}}, {"loc", {"Location", 55}},     {"loc2", {"Shelf/Bin", 55}},
        {"qtyhand", {"Qty Hand", 50}}, {"desc", {"Description", 170}}, {"acost", {"Cost", 50}},
        {"units", {"Units", 30}},      {"type", {"Type", 75}},         {"supname", {"Supplier Name", 200}},
        {"supnum", {"Supplier #", 50}},
    };
    for (const auto& [name, labelWidth] : columns)
        if (qstrcmp(name, field) == 0)
            return {q(name), q(labelWidth.first), labelWidth.second};
    // A name missing from the table is not an error: it becomes a column headed by the field name
    // itself, 100 wide.
    return {q(field), q(field), 100};
}

// The order's own column first, the others in the item-number list's order.
std::vector<PickColumn> columnsFirst(const char* first)
{
    // With "type" the result is type, tagnum, loc, loc2, qtyhand, desc, acost, units, supname,
    // supnum: the loop skips the column already placed, so none appears twice.
    std::vector<PickColumn> out{column(first)};
    for (const char* f : {"tagnum", "loc", "loc2", "qtyhand", "desc", "acost", "units", "type", "supname", "supnum"})
        if (qstrcmp(f, first) != 0)
            out.push_back(column(f));
    return out;
}

// In fill() the first name is the field of the record asking for an item, the second the inventory
// field copied into it. Swapping them would turn the copy round.
std::vector<CompanionFill> locationAndCost(const QString& locField, const QString& costField)
{
    return {fill(locField, q("loc")), fill(costField, q("acost"))};
}

std::vector<CompanionFill> partFills()
{
    return {fill(q("loc1"), q("loc")), fill(q("cost1"), q("acost")), fill(q("desc1"), q("desc"))};
}

// `withComments` adds the item's comments as a second description line. records() passes false for
// payment lines in every order, and for the other transaction lines in the description order.
std::vector<CompanionFill> transactionFills(bool withComments)
{
    std::vector<CompanionFill> f = {fill(q("loc"), q("loc")), fill(q("ucost"), q("acost")), fill(q("idesc"), q("desc"))};
    if (withComments)
        f.push_back(fill(q("idesc2"), q("comments")));
    return f;
}

// Pairs the field that asked for an item with the fills to make beside the key. A new record that
// takes items needs its case here, otherwise it has no companion fills from these lists.
std::vector<CompanionCase> records(Order order)
{
    const bool byDescription = order == Order::Description;
    std::vector<CompanionCase> timeLines;
    // For n = 2 this gives the field rm3time.mat2, filled with mat2loc and mat2cost.
    for (int n = 1; n <= 5; ++n) {
        const QString slot = QStringLiteral("mat%1").arg(n);
        timeLines.push_back({plain(QStringLiteral("rm3time.") + slot),
                             locationAndCost(slot + QStringLiteral("loc"), slot + QStringLiteral("cost"))});
    }
    std::vector<CompanionFill> signMaterial = {fill(q("loc"), q("loc")), fill(q("cost"), q("acost")),
                                               fill(q("supnum"), q("supnum")), fill(q("units"), q("units")),
                                               fill(q("desc"), q("desc"))};
    std::vector<CompanionFill> issue = signMaterial;
    // The issue record differs from the sign material in the name of its description field. This
    // replaces the last fill, so `desc` must stay at the end of signMaterial; a fill appended
    // after it would be overwritten instead.
    issue.back() = fill(q("desc1"), q("desc"));
    std::vector<CompanionFill> jobPart = partFills();
    jobPart.push_back(fill(q("partcode1"), q("vcode"), CopyMode::WhenTargetBlank));
    std::vector<CompanionFill> fuel = {fill(q("fuelunit"), q("acost")), pricedFuel(),
                                       fill(q("vemcode"), q("vcode"), CopyMode::WhenTargetBlank)};

    std::vector<CompanionCase> out = {
        {plain(q("signmat.tagnum")), signMaterial},
        {plain(q("rsal.tagnum")), issue},
        {plain(q("rm3det.mat1")), locationAndCost(q("mat1loc"), q("mat1cost"))},
    };
    // Kept apart from `out` so that the time lines can go between the two groups or after both.
    std::vector<CompanionCase> rest = {
        {plain(q("ttran2.item")), transactionFills(!byDescription)},
        {plain(q("ttran.item")), transactionFills(!byDescription)},
        {plain(q("wodetail.mat1")), locationAndCost(q("mat1loc"), q("mat1cost"))},
        {plain(q("vehparts.part1")), partFills()},
        {plain(q("vfluid.part1")), partFills()},
        {plain(q("vjobpart.part1")), jobPart},
        {plain(q("ttranpay.item")), transactionFills(false)},
        {plain(q("RM3DET.FUELPART")), fuel},
    };
    // The shelf/bin list asks about the time lines after the fuel part; no name begins with
    // another, so the order decides nothing.
    if (order != Order::ShelfBin)
        out.insert(out.end(), timeLines.begin(), timeLines.end());
    out.insert(out.end(), rest.begin(), rest.end());
    if (order == Order::ShelfBin)
        out.insert(out.end(), timeLines.begin(), timeLines.end());
    // The description order leaves this case out, as it leaves out the transaction comments above.
    if (!byDescription)
        out.push_back({plain(q("dwsfmast.material")), {fill(q("location"), q("loc"))}});
    return out;
}

// These rules assign the picked key to a variable; inventoryList sets WriteField as the fallback
// beside them. `mat` is listed twice with different numbers, so the two entries are not
// duplicates.
std::vector<forms::KeyRule> criteria()
{
    using forms::assignVariable;
    return {
        assignVariable(stem(q("mat"), 2)),       assignVariable(stem(q("part"), 2)),
        assignVariable(stem(q("cd"), 2)),        assignVariable(stem(q("item"), 2)),
        assignVariable(stem(q("mat"), 3)),       assignVariable(stem(q("materialb"), 1)),
        assignVariable(stem(q("materiale"), 1)),
    };
}

forms::PickListDescription inventoryList(const char* name, Order order, const char* tag, const char* firstColumn)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = d.heading = q("Select Materials");
    // The list opens the table `raw` under the alias `rawpop`. The item screen binds its fields to
    // that same alias, so renaming it here would make InventoryItemScreen::editItem refuse the
    // edit.
    d.table = {q("rawpop"), q("raw"), q(tag), QString()};
    d.missingNotice = q("KRM Master File not found");
    d.key = q("tagnum");
    d.columns = columnsFirst(firstColumn);
    // The setting is read from the globals on every call, so nothing here holds on to an old
    // location. A blank one skips the location test and leaves the active test alone to decide.
    d.rowFilter = [](data::Cursor& row, const forms::LookupContext& lookup) {
        const QString location = userLocation(lookup.globals);
        return isActiveItem(row) && (location.isEmpty() || isItemAt(row, location));
    };
    d.handBack.keyRules = criteria();
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = records(order);
    d.hint = q("Right Mouse Click to Edit Exisiting Inventory Record");
    d.maximised = true;
    // "Show MY Location" makes no test for a blank setting: it then shows the items held at
    // no location.
    d.rowsButtons = {
        {q("Show MY Location"),
         [](data::Cursor& row, const forms::LookupContext& lookup) {
             // The setting goes in untrimmed because isItemAt cuts the trailing blanks on both
             // sides.
             return isActiveItem(row) && isItemAt(row, lookup.globals.text(QStringLiteral("cfinvloc")));
         }},
        {q("Show ALL Locations"), [](data::Cursor& row, const forms::LookupContext&) { return isActiveItem(row); }},
    };
    auto button = [&](const char* caption, const char* sortTag, const char* list) {
        // The list's own button re-sorts in place; the item-number list's by `rtag`.
        const bool own = qstrcmp(list, name) == 0;
        return forms::SortButton{q(caption), q(sortTag), own ? QString() : q(list)};
    };
    // From getmattp the Material button names the list getmatgp with the tag `tagnum`; within
    // getmatgp itself the same button names no list and sorts by `rtag`.
    d.sortButtons = {
        button("Material", qstrcmp(name, "getmatgp") == 0 ? "rtag" : "tagnum", "getmatgp"),
        button("Type", "type", "getmattp"),
        button("Description", "desc", "getmatds"),
        button("Shelf/Bin", "loc2", "getmatsb"),
        button("Supplier", "supname", "getmatsp"),
    };
    addItemEditing(d);
    return d;
}

} // namespace

// An item is inactive just when its code is "N" after trailing blanks are cut. A blank code
// therefore counts as active, and so does a small "n".
bool isActiveItem(const data::Cursor& item)
{
    return data::text::withoutTrailingBlanks(item.value(QStringLiteral("acode")).asText()) != QLatin1String("N");
}

// Trailing blanks are ignored, so "YARD" matches "YARD   ", but case and leading blanks count. A
// blank location matches items whose own location is blank, not all items.
bool isItemAt(const data::Cursor& item, const QString& location)
{
    return data::text::withoutTrailingBlanks(item.value(QStringLiteral("loc")).asText())
           == data::text::withoutTrailingBlanks(location);
}

// An empty result stands for "no location set"; the row filter in inventoryList takes it as leave
// to show every location.
QString userLocation(const data::Globals& globals)
{
    return data::text::withoutTrailingBlanks(globals.text(QStringLiteral("cfinvloc")));
}

// The name given here must be the one used in inventoryList's sort buttons, since that comparison
// decides which button re-sorts in place. In these five lists the sort tag and the first column
// are the same field.
forms::PickListDescription getmatgp() { return inventoryList("getmatgp", Order::Material, "tagnum", "tagnum"); }
forms::PickListDescription getmattp() { return inventoryList("getmattp", Order::Type, "type", "type"); }
forms::PickListDescription getmatds() { return inventoryList("getmatds", Order::Description, "desc", "desc"); }
forms::PickListDescription getmatsb() { return inventoryList("getmatsb", Order::ShelfBin, "loc2", "loc2"); }
forms::PickListDescription getmatsp() { return inventoryList("getmatsp", Order::Supplier, "supname", "supname"); }

} // namespace materials
