#include "data/table_catalog.h"

namespace data {

const OrderDef* TableSchema::findOrder(const QString& tag) const
{
    for (const OrderDef& o : orders)
        if (o.tag.compare(tag.trimmed(), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

TableCatalog& TableCatalog::instance()
{
    static TableCatalog catalog;
    return catalog;
}

void TableCatalog::add(TableSchema schema)
{
    for (TableSchema& s : schemas_) {
        if (s.name.compare(schema.name, Qt::CaseInsensitive) == 0) {
            s = std::move(schema);
            return;
        }
    }
    schemas_.push_back(std::move(schema));
}

const TableSchema* TableCatalog::find(const QString& name) const
{
    const QString n = name.trimmed();
    for (const TableSchema& s : schemas_)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace data
