#include "crashes/crash_tables.h"

#include "crashes/crash_fields.h"
#include "crashes/crash_summary.h"
#include "data/table_catalog.h"

namespace crashes {

namespace {

data::OrderDef order(const char* tag, const char* key)
{
    data::OrderDef o;
    o.tag = QString::fromLatin1(tag);
    o.key = QString::fromLatin1(key);
    return o;
}

} // namespace

data::TableSchema crashSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("oh1");
    s.description = QStringLiteral("OH-1 Crash Master File");
    s.module = QString::fromLatin1(kModule);
    for (const CrashField& f : crashFields())
        s.fields.push_back(f.def());
    // Each order is named after the field it sorts on; the date order keeps the forms of one
    // report together and in their number order.
    s.orders = {
        order("oh1date", "DTOS(oh1date)+UPPER(reportno)+STR(hpreccnt,3)"),
        order("roadname", "UPPER(roadname)"),
        order("route", "UPPER(route)"),
        order("unit", "UPPER(unit)"),
        order("reportno", "UPPER(reportno)"),
        order("agent", "UPPER(agent)"),
    };
    return s;
}

data::TableSchema codeListSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("oh1opt");
    s.description = QStringLiteral("OH-1 Code Lists");
    s.module = QString::fromLatin1(kModule);
    // Rows are read in stored order: a box's codes list as the form prints them.
    s.fields = {
        dbf::FieldDef::numeric("box", 3),
        dbf::FieldDef::character("option", 2),
        dbf::FieldDef::character("desc", 60),
        dbf::FieldDef::numeric("cnt", 7),
    };
    s.seedFile = QStringLiteral("crashes/oh1opt.tsv");
    return s;
}

void registerTables()
{
    auto& catalog = data::TableCatalog::instance();
    catalog.add(crashSchema());
    catalog.add(codeListSchema());
    catalog.add(summarySchema());
}

} // namespace crashes
