#include "frame/filestat_catalog.h"

#include "data/cursor.h"
#include "data/expression.h"
#include "data/workspace.h"
#include "frame/frame_tables.h"

namespace frame {

const std::vector<ListingModule>& listingModules()
{
    static const std::vector<ListingModule> modules = {
        {QStringLiteral("Traffic Crash Records"), QStringLiteral("nrx")},
        {QStringLiteral("Road Maintenance"), QStringLiteral("maint")},
        {QStringLiteral("Signs and Structures"), QStringLiteral("signs")},
        {QStringLiteral("Inventory and Equipment"), QStringLiteral("invent")},
        {QStringLiteral("Fleet"), QStringLiteral("fleet")},
    };
    return modules;
}

std::vector<ListingModule> offeredModules(const data::Cursor& catalogue)
{
    std::vector<ListingModule> out;
    for (const ListingModule& m : listingModules())
        if (catalogue.hasField(m.flagField))
            out.push_back(m);
    return out;
}

const ListingModule* findModule(const QString& label)
{
    for (const ListingModule& m : listingModules())
        if (m.label.compare(label.trimmed(), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

data::TableSchema filestatSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("filestat");
    s.description = QStringLiteral("Table Catalogue");
    s.module = QString::fromLatin1(kModuleCode);
    s.fields = {
        dbf::FieldDef::character("tablename", 12),
        dbf::FieldDef::character("descript", 40),
        dbf::FieldDef::character("skipit", 1),
    };
    for (const ListingModule& m : listingModules())
        s.fields.push_back(dbf::FieldDef::character(m.flagField.toStdString(), 1));
    s.orders = {{QStringLiteral("tablename"), QStringLiteral("UPPER(tablename)"), false, {}}};
    s.seedFile = QStringLiteral("frame/filestat.tsv");
    return s;
}

QString selectListing(data::Workspace& workspace, data::Cursor& catalogue, const QString& module)
{
    workspace.setHideDeleted(true);
    catalogue.setOrder(QStringLiteral("tablename"));
    const ListingModule* m = findModule(module);
    if (m && !catalogue.hasField(m->flagField))
        m = nullptr;
    const data::EvalContext context = workspace.context(catalogue.alias());
    if (m)
        catalogue.setFilterExpression(m->flagField + QStringLiteral(" == \"Y\""), context);
    else
        catalogue.setFilterExpression(QStringLiteral("NOT skipit == \"Y\""), context);
    catalogue.goTop();
    return m ? kListModuleLayout : kListAllLayout;
}

} // namespace frame
