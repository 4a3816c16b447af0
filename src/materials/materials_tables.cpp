/*
 * Describes the record layout and index keys of the inventory, cost, vehicle and code tables, and
 * puts them in the table catalog. Small helpers fix the width of each kind of field, so that a
 * code or cost picked from one table fits the record it is copied into. Tables of the family go
 * through familyTableSchema; records that other lists fill too go through extendedCallerRecord,
 * which adds to a layout defined by the frame. registerTables is the entry point: it adds the
 * subsystem's own tables first and the two worksheet records after them.
 */
#include "materials/materials_tables.h"

#include "data/table_catalog.h"
#include "frame/family_tables.h"

namespace materials {

namespace {

using dbf::FieldDef;

// Widths shared with the records the lists copy into.
FieldDef itemNumber(const char* name) { return FieldDef::character(name, 18); }
// Also the second part of the inventory keys `tagnum` and `rtag`: 18 characters of item number and
// 10 of location make a key of 28, so a change of width here changes those keys as well.
FieldDef location(const char* name) { return FieldDef::character(name, 10); }
FieldDef quantity(const char* name) { return FieldDef::numeric(name, 11, 3); } // 7 integer digits, 3 decimals
FieldDef unitCost(const char* name) { return FieldDef::numeric(name, 10, 3); } // 6 integer digits, 3 decimals
// The width counts the decimal point, so 10 with 2 decimals leaves 7 integer digits, up to
// 9999999.99.
FieldDef money(const char* name) { return FieldDef::numeric(name, 10, 2); }
FieldDef costCode(const char* name) { return FieldDef::character(name, 18); }
// A whole number of up to 7 digits. The inventory item's supnum and altsup and the cost table's
// vendorno take their width from here and so stay alike.
FieldDef vendorNumber(const char* name) { return FieldDef::numeric(name, 7); }
// Gives the inventory item's vcode, the worksheet line's vemcode and the code table's own key the
// same six characters, so a picked code is never cut off.
FieldDef maintenanceCode(const char* name) { return FieldDef::character(name, 6); }
FieldDef description(const char* name) { return FieldDef::character(name, 40); }

using frame::extendedCallerRecord;
using frame::familyTableSchema;

} // namespace

// Fields first, then pairs of key name and key expression; the expressions name the fields, so
// renaming a field means changing its keys too. As an example of `rtag`, "A12" stored with 15
// blanks after it and "A12" stored with 15 blanks before it both become 15 blanks plus "A12",
// followed by the location. Under `tagnum` the same two would sort far apart, because that key
// takes the field as it is stored, blanks and letter case included.
data::TableSchema inventoryItemSchema()
{
    return familyTableSchema("raw", "Inventory Master File",
                             {
                                 itemNumber("tagnum"),
                                 location("loc"),
                                 location("loc2"),
                                 FieldDef::character("acode", 1),
                                 FieldDef::character("desc", 100),
                                 FieldDef::character("catagory", 3),
                                 FieldDef::character("type", 10),
                                 FieldDef::character("invsrce", 1),
                                 FieldDef::character("units", 5),
                                 FieldDef::character("anotheri", 1),
                                 vendorNumber("supnum"),
                                 FieldDef::character("supname", 40),
                                 FieldDef::character("phone", 12),
                                 FieldDef::character("code", 18),
                                 vendorNumber("altsup"),
                                 FieldDef::character("stag", 18),
                                 unitCost("acost"),
                                 FieldDef::numeric("rtcost", 9, 2),
                                 quantity("qtyhand"),
                                 quantity("qtyord"),
                                 quantity("reoqty"),
                                 quantity("rqtyord"),
                                 FieldDef::date("orddate"),
                                 FieldDef::character("jobnum", 12),
                                 quantity("rcvqty"),
                                 FieldDef::date("rcvdate"),
                                 quantity("sellqty"),
                                 quantity("lastqty"),
                                 FieldDef::date("selldate"),
                                 quantity("adjqty"),
                                 FieldDef::date("adjdate"),
                                 FieldDef::date("pidate"),
                                 quantity("piqty"),
                                 FieldDef::date("calcdate"),
                                 quantity("origqty"),
                                 maintenanceCode("vcode"),
                                 FieldDef::memo("comments"),
                                 FieldDef::character("signtype", 10),
                                 FieldDef::character("mattype", 10),
                                 FieldDef::character("back_color", 10),
                                 FieldDef::character("leg_color", 10),
                                 FieldDef::character("manuf", 10),
                             },
                             // `rtag` orders item numbers as if all were right-justified, so that numbers
                             // stored before and after the right-justified marker sort together.
                             {{"tagnum", "tagnum+loc"},
                              {"rtag", "PADL(ALLTRIM(tagnum),18)+loc"},
                              {"type", "UPPER(type)+tagnum"},
                              {"desc", "UPPER(desc)"},
                              {"loc2", "UPPER(loc2)+tagnum"},
                              {"supname", "UPPER(supname)+tagnum"}});
}

// All three keys are upper-cased, so a value sought through them has to be upper-cased as well.
// Code and costs use the same helpers as the worksheet slots (cd and mat1 are both 18 characters,
// unit and mat1cost both 10 with 3 decimals), which lets a picked record be copied without loss.
data::TableSchema costTableSchema()
{
    return familyTableSchema("mtable", "Cost Table File",
                             {
                                 costCode("cd"),
                                 FieldDef::character("cdtype", 1),
                                 description("matdesc"),
                                 unitCost("unit"),
                                 FieldDef::character("unittype", 10),
                                 unitCost("cpm"),
                                 FieldDef::character("vendor", 40),
                                 vendorNumber("vendorno"),
                                 FieldDef::character("special", 10),
                             },
                             {{"cd", "UPPER(cd)"}, {"matdesc", "UPPER(matdesc)"}, {"vendor", "UPPER(vendor)"}});
}

// The number inv_no is 18 characters, as wide as the worksheet's eq1, and cpm matches eq1cpm.
// Miles are whole numbers of up to 9 digits; hours keep one decimal, which leaves 7 integer
// digits.
data::TableSchema vehicleSchema()
{
    return familyTableSchema("vehicle", "Vehicles and Equipment",
                             {
                                 itemNumber("inv_no"),
                                 FieldDef::character("make", 20),
                                 FieldDef::character("model", 20),
                                 money("rental"),
                                 FieldDef::numeric("miles", 9),
                                 FieldDef::numeric("hours", 9, 1),
                                 FieldDef::date("date"),
                                 unitCost("cpm"),
                             },
                             {{"inv_no", "UPPER(inv_no)"}});
}

// Adds no fields of its own, only a key, so the key expression depends on the frame's record
// already having a `loc` field. The description is set afterwards because it is not among the
// arguments given to extendedCallerRecord.
data::TableSchema inventoryLocationSchema()
{
    auto s = extendedCallerRecord("rinvloc", {}, {{"loc", "UPPER(loc)"}});
    s.description = QStringLiteral("Inventory Locations");
    return s;
}

// The code is three characters, the same as `catagory` in the inventory item; widen both together
// or a picked category is cut short.
data::TableSchema inventoryCategorySchema()
{
    return familyTableSchema("rawcat", "Inventory Categories", {FieldDef::character("cat", 3), description("desc")},
                             {{"cat", "UPPER(cat)"}});
}

// Ten characters, matching `type` in the inventory item, where the `type` key upper-cases it too.
data::TableSchema inventoryTypeSchema()
{
    return familyTableSchema("rawtype", "Inventory Types", {FieldDef::character("type", 10), description("desc")},
                             {{"type", "UPPER(type)"}});
}

// A single character, matching `invsrce` in the inventory item.
data::TableSchema inventorySourceSchema()
{
    return familyTableSchema("rawsrce", "Inventory Sources", {FieldDef::character("srce", 1), description("desc")},
                             {{"srce", "UPPER(srce)"}});
}

// The name `vemtab` is also the one the screen lookups check for before they open the maintenance
// code list, so the two have to change together.
data::TableSchema maintenanceCodeSchema()
{
    return familyTableSchema("vemtab", "Vehicle Maintenance Codes",
                             {
                                 maintenanceCode("code"),
                                 description("descript"),
                                 FieldDef::character("costcat", 10),
                                 FieldDef::character("intcode", 10),
                                 FieldDef::character("hstcode", 10),
                                 FieldDef::character("typecost", 1),
                             },
                             {{"code", "UPPER(code)"}, {"intcode", "UPPER(intcode)"}});
}

// Only the fields the lists fill are named here; extendedCallerRecord supplies the rest of the
// record. Here fuelqty has 2 decimals, while the inventory quantities have 3.
data::TableSchema worksheetLineSchema()
{
    return extendedCallerRecord("rm3det", {
                                              costCode("mat1"),
                                              location("mat1loc"),
                                              unitCost("mat1cost"),
                                              costCode("fuelpart"),
                                              location("fuelploc"),
                                              FieldDef::numeric("fuelqty", 9, 2),
                                              unitCost("fuelunit"),
                                              FieldDef::numeric("fuel", 10, 2),
                                              maintenanceCode("vemcode"),
                                              costCode("eq1"),
                                              unitCost("eq1cost"),
                                              unitCost("eq1cpm"),
                                          });
}

// Adds 24 fields to the frame's time line: three for each of five material slots, then nine for
// fuel, equipment and spreader.
data::TableSchema worksheetTimeLineSchema()
{
    dbf::FieldList more;
    // Slot numbers start at 1 and become part of the field name: n = 2 gives mat2, mat2loc and
    // mat2cost. The longest name has 8 characters, within the 10 a DBF field name can hold.
    for (int n = 1; n <= 5; ++n) {
        const std::string slot = "mat" + std::to_string(n);
        // The names are built at run time as std::string, while the width helpers take a const
        // char*, so the widths are written out here. They have to stay equal to costCode (18),
        // location (10) and unitCost (10 with 3 decimals).
        more.push_back(FieldDef::character(slot, 18));
        more.push_back(FieldDef::character(slot + "loc", 10));
        more.push_back(FieldDef::numeric(slot + "cost", 10, 3));
    }
    // No fuel quantity of its own: the line's fuel is priced from the worksheet line's quantity.
    for (FieldDef f : {costCode("fuelpart"), unitCost("fuelunit"),
                       FieldDef::numeric("fuel", 10, 2), costCode("eq1"), unitCost("eq1cost"), unitCost("eq1cpm"),
                       costCode("spreader"), unitCost("scost"), unitCost("scpm")})
        more.push_back(f);
    return extendedCallerRecord("rm3time", std::move(more));
}

// The two worksheet records are left out because they belong to the frame; registerTables adds
// them itself.
std::vector<data::TableSchema> materialsTableSchemas()
{
    return {inventoryItemSchema(),     costTableSchema(),     vehicleSchema(),       inventoryLocationSchema(),
            inventoryCategorySchema(), inventoryTypeSchema(), inventorySourceSchema(), maintenanceCodeSchema()};
}

// Has to run after the frame has registered its own schemas: the entries for rm3det, rm3time and
// rinvloc take the place of the frame's shorter ones, and in the opposite order the added fields
// would be lost.
void registerTables()
{
    auto& catalog = data::TableCatalog::instance();
    // The vector is a temporary that lives until the loop ends, so each schema can be moved out of
    // it instead of copied.
    for (data::TableSchema& s : materialsTableSchemas())
        catalog.add(std::move(s));
    catalog.add(worksheetLineSchema());
    catalog.add(worksheetTimeLineSchema());
}

} // namespace materials
