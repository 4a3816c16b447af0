#include "roads/road_tables.h"

#include "data/table_catalog.h"

namespace roads {

using dbf::FieldDef;

namespace {

// Decimal degrees with 11 integer digits and 8 decimals: "99999999999.99999999".
FieldDef coordinate(const char* name) { return FieldDef::numeric(name, 20, 8); }
// The money and width masks "9,999,999.99": seven integer digits and two decimals.
FieldDef measure(const char* name) { return FieldDef::numeric(name, 10, 2); }

} // namespace

data::TableSchema roadSectionSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("rdmast");
    s.description = QStringLiteral("Road Master File");
    s.module = QString::fromLatin1(kModule);
    s.fields = {
        FieldDef::numeric("recnum", 7),
        FieldDef::character("route", 7),
        FieldDef::character("roadname", 32),
        measure("length"),
        FieldDef::character("loccode", 15),
        FieldDef::character("subdiv", 30),
        FieldDef::character("fromloc", 30),
        FieldDef::character("toloc", 30),
        measure("width"),
        FieldDef::character("twp", 3),
        FieldDef::numeric("beglog", 8, 4),
        FieldDef::numeric("endlog", 8, 4),
        FieldDef::numeric("sec", 3),
        FieldDef::character("distrct", 1),
        measure("width2"),
        measure("width3"),
        FieldDef::date("indate"),
        FieldDef::character("type", 15),
        FieldDef::character("class", 20),
        FieldDef::character("cond", 1),
        FieldDef::character("surfmat", 1),
        FieldDef::numeric("factor", 4, 1),
        FieldDef::character("stroadno", 5),
        FieldDef::numeric("replacev", 12, 2),
        FieldDef::numeric("repairv", 12, 2),
        FieldDef::date("inspdue"),
        FieldDef::numeric("adt", 6),
        FieldDef::numeric("truckpct", 3),
        FieldDef::numeric("pavecond", 5, 1),
        FieldDef::character("inspector", 5),
        FieldDef::memo("notes"),
        FieldDef::character("roaddir", 2),
        FieldDef::date("resurf"),
        FieldDef::character("stateinv", 10),
        FieldDef::character("fedaid", 10),
        FieldDef::character("snroute", 7),
        coordinate("latitude1"),
        coordinate("longitude1"),
        coordinate("latitude2"),
        coordinate("longitude2"),
        FieldDef::memo("address"),
        FieldDef::memo("address2"),
    };
    // Each order is led by the field of its name; the road-name list's RR breaks ties by route,
    // the direction order is the browse dialog's "Direction/Section/Road Section".
    s.orders = {
        {QStringLiteral("recnum"), QStringLiteral("recnum")},
        {QStringLiteral("RR"), QStringLiteral("UPPER(roadname)+UPPER(route)")},
        {QStringLiteral("route"), QStringLiteral("UPPER(route)+UPPER(roadname)")},
        {QStringLiteral("roadname"), QStringLiteral("UPPER(roadname)")},
        {QStringLiteral("loccode"), QStringLiteral("UPPER(loccode)")},
        {QStringLiteral("snroute"), QStringLiteral("UPPER(snroute)+UPPER(route)+UPPER(roadname)")},
        {QStringLiteral("roaddir"), QStringLiteral("UPPER(roaddir)+STR(sec,3)+UPPER(loccode)")},
        {QStringLiteral("subdiv"), QStringLiteral("UPPER(subdiv)")},
        {QStringLiteral("fromloc"), QStringLiteral("UPPER(fromloc)")},
        {QStringLiteral("toloc"), QStringLiteral("UPPER(toloc)")},
    };
    return s;
}

data::TableSchema roadHistorySchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("rdhist");
    s.description = QStringLiteral("Road History File");
    s.module = QString::fromLatin1(kModule);
    s.fields = {
        FieldDef::numeric("recnum", 7),
        FieldDef::date("date"),
        FieldDef::numeric("adt", 6),        // as the section's own traffic count
        FieldDef::numeric("accident", 5),
        FieldDef::character("inspector", 5), // employee initials, as on the section
        FieldDef::character("project", 10),
        FieldDef::character("comments", 60),
    };
    s.orders = {{QStringLiteral("recnum"), QStringLiteral("recnum")}};
    return s;
}

data::TableSchema townshipSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("town");
    s.description = QStringLiteral("Township Master File");
    s.module = QString::fromLatin1(kModule);
    s.fields = {
        FieldDef::character("unit", 3),
        FieldDef::character("tname", 40),
        FieldDef::character("fname", 15),
        FieldDef::character("lname", 15),
        FieldDef::character("ad1", 30),
        FieldDef::character("ad2", 30),
        FieldDef::character("city", 15),
        FieldDef::character("state", 2),
        FieldDef::character("zip", 10),
        FieldDef::character("phone", 12),
        FieldDef::character("fax", 12),
        FieldDef::character("comments", 30),
        FieldDef::numeric("balance", 12, 2),
        FieldDef::character("meetp", 20),
        FieldDef::character("meett", 5),
        FieldDef::character("meetd", 20),
        FieldDef::memo("notes"),
        FieldDef::character("fedid", 12),
        FieldDef::character("mcode", 1),
    };
    s.orders = {
        {QStringLiteral("tunit"), QStringLiteral("UPPER(unit)")},
        {QStringLiteral("tname"), QStringLiteral("UPPER(tname)")},
    };
    return s;
}

data::TableSchema roadClassSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("rdclass");
    s.description = QStringLiteral("Road Class Table File");
    s.module = QString::fromLatin1(kModule);
    s.fields = {
        FieldDef::character("class", 20),
        FieldDef::character("desc", 60),
        FieldDef::memo("notes"),
    };
    s.orders = {{QStringLiteral("class"), QStringLiteral("UPPER(class)")}};
    s.seedFile = QStringLiteral("roads/rdclass.tsv");
    return s;
}

data::TableSchema surfaceTypeSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("rdtype");
    s.description = QStringLiteral("Road Surface Type Table File");
    s.module = QString::fromLatin1(kModule);
    s.fields = {
        FieldDef::character("type", 15),
        FieldDef::character("desc", 60),
        FieldDef::memo("notes"),
    };
    s.orders = {{QStringLiteral("rdtype"), QStringLiteral("UPPER(type)")}};
    s.seedFile = QStringLiteral("roads/rdtype.tsv");
    return s;
}

data::TableSchema gpsDefaultsSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("gpsdeflt");
    s.description = QStringLiteral("GPS Receiver Defaults");
    s.module = QString::fromLatin1(kModule);
    // Only the first two characters of each count: the port number and the speed setting.
    s.fields = {
        FieldDef::character("portno", 10),
        FieldDef::character("baudrate", 10),
    };
    s.seedFile = QStringLiteral("roads/gpsdeflt.tsv");
    return s;
}

void registerTables()
{
    auto& catalog = data::TableCatalog::instance();
    catalog.add(roadSectionSchema());
    catalog.add(roadHistorySchema());
    catalog.add(townshipSchema());
    catalog.add(roadClassSchema());
    catalog.add(surfaceTypeSchema());
    catalog.add(gpsDefaultsSchema());
}

} // namespace roads
