#include "frame/family_tables.h"

#include "data/table_catalog.h"

#include <QSet>

#include <algorithm>

namespace frame {

namespace {

using dbf::FieldDef;

// The road section's columns as the caller records copy them: same widths, so nothing a
// pick copies needs cutting except where a caller's field is narrower by design.
FieldDef roadName(const char* name) { return FieldDef::character(name, 32); }
FieldDef route(const char* name) { return FieldDef::character(name, 7); }
FieldDef sectionCode(const char* name) { return FieldDef::character(name, 15); }
FieldDef location(const char* name) { return FieldDef::character(name, 30); }
FieldDef logPoint(const char* name) { return FieldDef::numeric(name, 8, 4); }
FieldDef township(const char* name) { return FieldDef::character(name, 3); }
FieldDef structureNumber(const char* name) { return FieldDef::character(name, 20); }
FieldDef city(const char* name) { return FieldDef::character(name, 15); }
FieldDef state(const char* name) { return FieldDef::character(name, 2); }
FieldDef zip(const char* name) { return FieldDef::character(name, 10); }

data::TableSchema schema(const char* name, const char* description, dbf::FieldList fields,
                         std::vector<data::OrderDef> orders = {})
{
    return familyTableSchema(name, description, std::move(fields), std::move(orders));
}

// Fields of a crew worksheet line (rm3det) and time line (rm3time), which share a layout for
// what the lists write.
dbf::FieldList worksheetLineFields()
{
    return {
        FieldDef::numeric("recnum", 7),
        roadName("rdname"),
        route("route"),
        sectionCode("loccode"),
        location("bloc"),
        location("eloc"),
        logPoint("blog"),
        logPoint("elog"),
        FieldDef::character("distrct", 1),
        FieldDef::numeric("sec", 3),
        township("twp"),
        FieldDef::numeric("length", 10, 2),
        structureNumber("culv_no"),
        structureNumber("bridge"),
        structureNumber("guard_no"),
        structureNumber("sign_no"),
    };
}

} // namespace

data::TableSchema familyTableSchema(const char* name, const char* description, dbf::FieldList fields,
                                    std::vector<data::OrderDef> orders)
{
    data::TableSchema s;
    s.name = QString::fromLatin1(name);
    s.description = QString::fromLatin1(description);
    s.fields = std::move(fields);
    s.orders = std::move(orders);
    s.ownedElsewhere = true;
    return s;
}

data::TableSchema extendedCallerRecord(const char* name, dbf::FieldList more)
{
    data::TableSchema s;
    for (data::TableSchema& c : callerRecordSchemas())
        if (c.name == QLatin1String(name))
            s = std::move(c);
    Q_ASSERT_X(!s.name.isEmpty(), "extendedCallerRecord", name);
    s.name = QString::fromLatin1(name);
    s.ownedElsewhere = true;
    for (dbf::FieldDef& f : more) {
        // A field the frame already declares keeps the frame's width: the road-location lists
        // write it at that width.
        const bool known = std::any_of(s.fields.begin(), s.fields.end(), [&](const dbf::FieldDef& k) {
            return QString::fromStdString(k.name).compare(QString::fromStdString(f.name), Qt::CaseInsensitive) == 0;
        });
        if (!known)
            s.fields.push_back(std::move(f));
    }
    return s;
}

data::TableSchema extendedCallerRecord(const char* name, dbf::FieldList more, std::vector<data::OrderDef> orders)
{
    data::TableSchema s = extendedCallerRecord(name, std::move(more));
    s.orders = std::move(orders);
    return s;
}

data::TableSchema mailRouteSchema()
{
    auto s = schema("mail", "Mail routes",
                    {
                        city("city"),
                        FieldDef::character("tabval", 10),
                        state("state"),
                        zip("zip"),
                        township("twp"),
                    },
                    {{"city", "city"}});
    s.module = QStringLiteral("HX");
    return s;
}

data::TableSchema receivableAccountSchema()
{
    auto s = schema("townr", "Receivable accounts",
                    {
                        FieldDef::character("unit", 10),
                        FieldDef::character("tname", 40),
                        FieldDef::numeric("balance", 12, 2),
                        FieldDef::character("ad1", 30),
                        FieldDef::character("ad2", 30),
                        city("city"),
                        state("state"),
                        zip("zip"),
                        FieldDef::character("phone", 12),
                        FieldDef::character("fax", 12),
                        FieldDef::character("email", 40),
                        FieldDef::character("mcode", 1),
                        FieldDef::character("fedid", 12),
                    },
                    {{"tunit", "unit"}, {"tname", "tname"}});
    s.module = QStringLiteral("HX");
    return s;
}

std::vector<data::TableSchema> callerRecordSchemas()
{
    std::vector<data::TableSchema> out;

    out.push_back(schema("rm3head", "Daily crew worksheets",
                         {
                             FieldDef::numeric("recnum", 7),
                             roadName("rdname"),
                             route("rtno"),
                             sectionCode("roadsec"),
                             location("bloc"),
                             location("eloc"),
                             logPoint("log_point"),
                             logPoint("elog"),
                             FieldDef::character("distrct", 1),
                             FieldDef::numeric("sec", 3),
                             township("twp"),
                             FieldDef::numeric("length", 10, 2),
                             city("city"),
                             city("cityb"),
                             state("state"),
                             zip("zip"),
                             FieldDef::character("invoice", 10),
                             structureNumber("culv_no"),
                             structureNumber("bridge"),
                             structureNumber("guard_no"),
                             structureNumber("sign_no"),
                         },
                         {{"recnum", "recnum"}}));

    auto det = schema("rm3det", "Daily crew worksheet lines", worksheetLineFields(), {{"recnum", "recnum"}});
    out.push_back(det);
    auto time = schema("rm3time", "Daily crew worksheet time lines", worksheetLineFields(), {{"recnum", "recnum"}});
    out.push_back(time);

    out.push_back(schema("project", "Work orders and projects",
                         {
                             FieldDef::character("workord", 10),
                             FieldDef::numeric("recnum", 7),
                             FieldDef::character("pdesc", 40),
                             FieldDef::date("wodate"),
                             FieldDef::numeric("replacev", 12, 2),
                             roadName("roadname"),
                             route("route"),
                             sectionCode("loccode"),
                             location("fromloc"),
                             location("toloc"),
                             township("twp"),
                             logPoint("beglog"),
                             logPoint("endlog"),
                             FieldDef::numeric("length", 10, 2),
                             FieldDef::numeric("width", 10, 2),
                             FieldDef::numeric("sec", 3),
                             FieldDef::character("distrct", 1),
                             FieldDef::date("indate"),
                             FieldDef::character("type", 15),
                             FieldDef::character("class", 20),
                             FieldDef::character("cond", 1),
                             FieldDef::character("surfmat", 1),
                             FieldDef::numeric("priority", 5, 1),
                             FieldDef::numeric("adt", 6),
                             FieldDef::numeric("truckpct", 3),
                             FieldDef::character("inspector", 5),
                             structureNumber("culv_no"),
                             structureNumber("bridge"),
                             structureNumber("guard_no"),
                             structureNumber("sign_no"),
                         },
                         {{"workord", "workord"}, {"recnum", "recnum"}, {"roadname", "roadname"}, {"route", "route"}}));

    out.push_back(schema("zlog", "Response log",
                         {
                             FieldDef::character("logno", 10),
                             FieldDef::date("date"),
                             roadName("rdname"),
                             route("route"),
                             sectionCode("loccode"),
                             township("twp"),
                             location("location"),
                             location("toloc"),
                             logPoint("log_point"),
                             city("city"),
                             state("state"),
                             zip("zip"),
                             township("unit"),
                             FieldDef::character("wonumber", 10),
                             structureNumber("culv_no"),
                             structureNumber("bridge"),
                             structureNumber("guard_no"),
                             structureNumber("sign_no"),
                         },
                         {{"logno", "logno"}}));

    out.push_back(schema("culvert", "Culverts and bridges",
                         {
                             FieldDef::character("culv_no", 10),
                             FieldDef::character("typestr", 10),
                             route("route_no"),
                             roadName("road_name"),
                             logPoint("log_point"),
                             sectionCode("loccode"),
                             location("fromloc"),
                             location("toloc"),
                             township("unit"),
                             FieldDef::numeric("length", 8, 2),
                             FieldDef::numeric("diameter_n", 6, 2),
                             FieldDef::character("subdiv", 30),
                             FieldDef::character("material", 20),
                         },
                         {{"culv_no", "culv_no"}, {"roadname", "road_name"}, {"route", "route_no"}}));

    out.push_back(schema("guard", "Guardrails",
                         {
                             FieldDef::character("guard_no", 10),
                             route("route_no"),
                             roadName("road_name"),
                             logPoint("log_point"),
                             logPoint("endlog"),
                             sectionCode("loccode"),
                             location("fromloc"),
                             location("toloc"),
                             township("unit"),
                             FieldDef::numeric("begfeet", 7),
                             FieldDef::numeric("endfeet", 7),
                             FieldDef::numeric("btrans", 7),
                             FieldDef::numeric("etrans", 7),
                             FieldDef::character("material", 20),
                         },
                         {{"guard_no", "guard_no"}, {"roadname", "road_name"}, {"route", "route_no"}}));

    out.push_back(schema("sign", "Signs",
                         {
                             FieldDef::character("sign_id", 20),
                             FieldDef::character("sign_no", 20),
                             FieldDef::character("legend", 12),
                             route("route_no"),
                             roadName("road_name"),
                             township("unit"),
                             sectionCode("loccode"),
                             location("fromloc"),
                             FieldDef::character("subdiv", 40),
                             FieldDef::character("roaddir", 2),
                             route("inter_rout"),
                             roadName("inter_road"),
                             logPoint("log_point"),
                             FieldDef::character("activity", 1),
                         },
                         {{"sign_id", "sign_id"}, {"sign_no", "sign_no"}, {"roadname", "road_name"},
                          {"route", "route_no"}, {"legend", "legend"}}));

    out.push_back(schema("signpic", "Sign pictures",
                         {
                             FieldDef::character("sign_id", 20),
                             roadName("road_name"),
                             route("route_no"),
                             FieldDef::character("roaddir", 2),
                             sectionCode("loccode"),
                             location("fromloc"),
                             FieldDef::character("subdiv", 40),
                         }));

    out.push_back(schema("zname", "Constituents",
                         {
                             FieldDef::character("lname", 20),
                             FieldDef::character("fname", 15),
                             FieldDef::character("supnam", 40),
                             FieldDef::character("wphone", 12),
                             FieldDef::character("vendorno", 10),
                             FieldDef::character("ad1", 30),
                             FieldDef::character("ad2", 30),
                             city("city"),
                             state("state"),
                             zip("zip"),
                             township("unit"),
                         },
                         {{"CLNAME", "UPPER(lname)"}, {"IWORK", "wphone"}, {"name8", "UPPER(supnam)"}}));

    out.push_back(schema("rinvloc", "Inventory locations",
                         {
                             FieldDef::character("loc", 10),
                             FieldDef::character("cname", 40),
                             city("city"),
                             state("state"),
                             zip("zip"),
                         },
                         {{"loc", "loc"}}));

    out.push_back(schema("hinv", "Address inventory",
                         {
                             roadName("roadname"),
                             route("route"),
                             township("twp"),
                             FieldDef::character("subdiv", 30),
                             FieldDef::numeric("factor", 4, 1),
                             city("city"),
                             FieldDef::character("mail", 10),
                             state("state"),
                             zip("zip"),
                         }));

    out.push_back(schema("permits", "Permits",
                         {
                             roadName("roadname"),
                             route("route"),
                             township("twp"),
                             FieldDef::character("subdiv", 30),
                             city("city"),
                             state("state"),
                             zip("zip"),
                             city("ccity"),
                             state("cstate"),
                             zip("czip"),
                         }));

    out.push_back(schema("vemdept", "Fleet departments", {city("city"), state("state"), zip("zipcode")}));
    out.push_back(schema("vjob", "Vehicle jobs", {city("city"), state("state"), zip("zip")}));
    out.push_back(schema("vjobout", "Vehicle jobs, outside work", {city("city"), state("state"), zip("zip")}));
    out.push_back(schema("ttranpay", "Transaction payees", {city("city"), state("state"), zip("zip")}));

    return out;
}

void registerFamilyTables()
{
    auto& catalog = data::TableCatalog::instance();
    auto addIfAbsent = [&](data::TableSchema s) {
        if (!catalog.find(s.name))
            catalog.add(std::move(s));
    };
    addIfAbsent(mailRouteSchema());
    addIfAbsent(receivableAccountSchema());
    for (auto& s : callerRecordSchemas())
        addIfAbsent(std::move(s));
}

bool isFamilyTable(const QString& name)
{
    static const QSet<QString> names = [] {
        QSet<QString> n{mailRouteSchema().name, receivableAccountSchema().name};
        for (const auto& s : callerRecordSchemas())
            n.insert(s.name);
        return n;
    }();
    return names.contains(name.trimmed().toLower());
}

} // namespace frame
