#pragma once
// The tables this program knows. Each subsystem registers the tables it owns at start-up
// (explicitly, from the application's main: static libraries would drop self-registering
// objects). Opening a table picks its order definitions from here; the first start creates
// every registered table that the data folder lacks.

#include "data/table_schema.h"

#include <vector>

namespace data {

class TableCatalog {
public:
    static TableCatalog& instance();

    // A second registration of the same name replaces the first.
    void add(TableSchema schema);
    // Without regard to case; nullptr when unknown.
    const TableSchema* find(const QString& name) const;
    const std::vector<TableSchema>& all() const { return schemas_; }
    void clear() { schemas_.clear(); }

private:
    std::vector<TableSchema> schemas_;
};

} // namespace data
