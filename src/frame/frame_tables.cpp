#include "frame/frame_tables.h"

#include "data/table_catalog.h"

namespace frame {

data::TableSchema helpTableSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("cvnhelp");
    s.description = QStringLiteral("Help Topics");
    s.module = QString::fromLatin1(kModuleCode);
    s.fields = {
        dbf::FieldDef::numeric("helpid", 6),
        dbf::FieldDef::character("topic", 60),
        dbf::FieldDef::memo("details"),
    };
    s.orders = {{QStringLiteral("helpid"), QStringLiteral("helpid"), false, {}}};
    s.seedFile = QStringLiteral("frame/cvnhelp.tsv");
    return s;
}

void registerTables() { data::TableCatalog::instance().add(helpTableSchema()); }

} // namespace frame
