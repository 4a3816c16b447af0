/*
 * Builds the table schemas of the roadside assets and hands them to the shared table catalog.
 * Signs, culverts and guardrails extend a record the frame already describes, while legends,
 * maintenance, number series and code tables are spelled out through familyTableSchema. The small
 * field helpers hold the widths that must agree between tables, since values are copied from one
 * to another. The sign code tables come from a single list, from which one schema each is
 * generated. Registration has to run before the catalog is used to create tables.
 */
#include "assets/asset_tables.h"

#include "data/table_catalog.h"
#include "frame/family_tables.h"
#include "frame/next_number.h"

namespace assets {

namespace {

using dbf::FieldDef;

// Widths shared with the records the lists copy into.
FieldDef route(const char* name) { return FieldDef::character(name, 7); }
FieldDef location(const char* name) { return FieldDef::character(name, 30); }
FieldDef signId(const char* name) { return FieldDef::character(name, 20); }
// Used for the legend table's key and for the sign's further codes, so a code from one fits the
// other.
FieldDef legendCode(const char* name) { return FieldDef::character(name, 12); }
FieldDef description(const char* name) { return FieldDef::character(name, 60); }
// The same 15 characters as the tabcolor row in signCodeTables; change both together.
FieldDef colour(const char* name) { return FieldDef::character(name, 15); }
// Matches the 40 characters of the code tables for material, owner, support, sheeting and
// classification.
FieldDef wording(const char* name) { return FieldDef::character(name, 40); }

using frame::familyTableSchema;

// A caller record the road-location lists write too, under this folder's description and
// orders.
data::TableSchema extended(const char* name, const char* description, dbf::FieldList more,
                           std::vector<data::OrderDef> orders)
{
    // The frame supplies the base fields and this adds the rest; afterwards only the description
    // is replaced.
    data::TableSchema s = frame::extendedCallerRecord(name, std::move(more), std::move(orders));
    s.description = QString::fromLatin1(description);
    return s;
}

} // namespace

// Several orders use fields that are not in this list, such as sign_id, route_no and log_point;
// they come from the frame's record, so a rename there must be followed here. In slog2, STR pads
// the log point to eight characters so that text sorts as numbers do: 2.35 becomes "  2.3500" and
// comes before " 10.5000", where unpadded text would put 10.5 first.
data::TableSchema signSchema()
{
    return extended("sign", "Signs",
                    {
                        legendCode("mutcd2"),
                        legendCode("mutcd3"),
                        description("desc"),
                        description("desc2"),
                        description("desc3"),
                        FieldDef::character("type", 30),
                        FieldDef::character("lot", 15),
                        route("tourrt"),
                        location("beginpt"),
                        FieldDef::numeric("log_feet", 7),
                        FieldDef::character("offset", 5),
                        FieldDef::character("height", 5),
                        FieldDef::character("side", 1),
                        FieldDef::character("dirface", 2),
                        FieldDef::character("size", 10),
                        FieldDef::numeric("numpost", 3),
                        FieldDef::numeric("numsign", 3),
                        FieldDef::character("break", 1),
                        wording("support"),
                        wording("manuf"),
                        wording("mattype"),
                        colour("back_color"),
                        colour("leg_color"),
                        wording("sign_class"),
                        wording("owner"),
                        FieldDef::date("dateer"),
                        FieldDef::character("comments", 49),
                        FieldDef::character("adddesc", 30),
                        FieldDef::numeric("cost", 10, 2),
                        FieldDef::date("date"),
                        FieldDef::date("mantdate"),
                        FieldDef::character("cond", 15),
                    },
                    {{"sign_id", "sign_id"},
                     {"sign_no", "sign_no"},
                     {"roadname", "road_name"},
                     {"route", "route_no"},
                     // The route button's order: along each route by log point.
                     {"slog2", "route_no+STR(log_point,8,4)"},
                     {"legend", "legend"}});
}

data::TableSchema culvertSchema()
{
    // All of these fields have one type and width, so a further coded description needs only its
    // name in the loop.
    dbf::FieldList coded;
    // Coded descriptions, each from the culvert code table's codes of one box.
    for (const char* field : {"class", "roadid", "maintres", "shape", "inshape", "outshape", "matmake", "inmat",
                              "outmat", "gage1", "gage2", "ingage", "outgage", "protect", "hcondi", "hcondo",
                              "modtype", "modmat", "abrcond", "cpinlet", "cpoutlet"})
        coded.push_back(FieldDef::character(field, 40));
    return extended("culvert", "Culverts and Bridges", std::move(coded),
                    {{"culv_no", "culv_no"}, {"roadname", "road_name"}, {"route", "route_no"}});
}

// Adds no fields: the guardrail table keeps the frame's record and gets only its own description
// and orders.
data::TableSchema guardrailSchema()
{
    return extended("guard", "Guardrails", {}, {{"guard_no", "guard_no"}, {"roadname", "road_name"}, {"route", "route_no"}});
}

// A sign can be filled from a legend, so the colors, size, material and type here have the same
// names and widths as in signSchema. A width changed in one must be changed in the other.
data::TableSchema legendSchema()
{
    return familyTableSchema("sleg", "Sign Legends (MUTCD Codes)",
                             {
                                 legendCode("legend"),
                                 description("ldesc"),
                                 colour("back_color"),
                                 colour("leg_color"),
                                 FieldDef::character("size", 10),
                                 wording("mattype"),
                                 FieldDef::character("type", 30),
                                 FieldDef::numeric("lprice", 10, 2),
                             },
                             {{"slgnd", "legend"}, {"ldesc", "ldesc"}});
}

// A sign may have many rows here, joined to it by sign_id. DTOS turns the date into year, month
// and day digits, so 9 April 2026 is indexed as "20260409" and the text order is the date order.
data::TableSchema signMaintenanceSchema()
{
    return familyTableSchema("maint2", "Sign Maintenance Records",
                             {
                                 FieldDef::character("maint_id", 10),
                                 signId("sign_id"),
                                 FieldDef::date("date"),
                                 wording("rep_cause1"),
                                 wording("rep_work1"),
                                 wording("rep_work2"),
                                 FieldDef::character("employee", 5),
                                 FieldDef::numeric("rate", 8, 2),
                                 FieldDef::character("project", 10),
                             },
                             {{"mntdate", "DTOS(date)"}});
}

// The fields come from NextNumber itself, so the table's layout follows the class that numbers
// from it. No orders are given.
data::TableSchema signNumberSeriesSchema()
{
    return familyTableSchema("signnum", "Sign Number Series", frame::NextNumber::fields());
}

data::TableSchema signIdSeriesSchema()
{
    // Created on first use, like the structure series: adding a sign must not depend on it.
    auto s = familyTableSchema(kSignIdSeries, "Sign Identifier Series", frame::NextNumber::fields());
    // Set after the shared builder has run, so that it overrides whatever the builder chose; the
    // other schemas here keep the builder's setting.
    s.ownedElsewhere = false;
    return s;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Each width must equal that of the sign field the code is copied into: 30 for type, 15 for
// the colors, 40 for the others.
const std::vector<SignCodeTable>& signCodeTables()
{
    static const std::vector<SignCodeTable> tables = {
        {"tabstype", "sign_type", "type", "Sign Types", 30},
        {"tabmattp", "mattype", "mattype", "Sign Material Types", 40},
        {"tabcolor", "color", "color", "Sign Colors", 15},
        {"tabmntre", "owner", "owner", "Sign Maintenance Responsibilities", 40},
        {"tabsuptp", "support", "support", "Sign Support Types", 40},
        {"tabmanuf", "manuf", "manuf", "Sign Sheeting Types", 40},
        {"tabclass", "sign_class", "sign_class", "Sign Classifications", 40},
    };
    return tables;
}

// Makes a table of one text column with an order on that same column, so the codes can be listed
// sorted.
data::TableSchema signCodeSchema(const SignCodeTable& table)
{
    dbf::FieldList fields = {FieldDef::character(table.column, table.width)};
    // Compares the characters, since comparing the two pointers would not be reliable. Only the
    // sheeting table gets this second column, a whole number of up to three digits.
    if (QLatin1String(table.table) == QLatin1String("tabmanuf"))
        fields.push_back(FieldDef::numeric("lifeyears", 3));
    data::TableSchema s = familyTableSchema(table.table, table.description, std::move(fields));
    s.orders.push_back({QString::fromLatin1(table.order), QString::fromLatin1(table.column), false, QString()});
    return s;
}

// Returns 14 schemas: the seven written out here and one for each of the seven sign code tables.
std::vector<data::TableSchema> assetTableSchemas()
{
    std::vector<data::TableSchema> out = {signSchema(),           culvertSchema(),          guardrailSchema(),
                                          legendSchema(),         signMaintenanceSchema(),  signNumberSeriesSchema(),
                                          signIdSeriesSchema()};
    for (const SignCodeTable& t : signCodeTables())
        out.push_back(signCodeSchema(t));
    return out;
}

// Each schema is moved out of the temporary vector, which the loop keeps alive until it ends. This
// runs after the frame's own registration, so that the fuller schemas here replace the frame's
// versions of the same tables.
void registerTables()
{
    auto& catalog = data::TableCatalog::instance();
    for (data::TableSchema& s : assetTableSchemas())
        catalog.add(std::move(s));
}

} // namespace assets
