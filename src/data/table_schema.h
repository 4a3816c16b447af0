#pragma once
// What the program knows of a table: its file name, fields and the orders (index tags) that
// screens ask for. Schemas are declared in code by the subsystem that owns the table and
// registered in the TableCatalog.

#include "dbf/field.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace data {

struct OrderDef {
    QString tag;          // the name screens use in SET ORDER, compared without regard to case
    QString key;          // key expression in the restricted language, e.g. "UPPER(roadname)+route"
    bool descending = false;
    QString forCondition; // optional: only records for which this holds are in the order
    bool unique = false;  // one record per key, the lowest numbered (an index's unique tag)
};

struct TableSchema {
    QString name;                 // file name without extension, lower case ("rdmast")
    QString description;          // for the table listing
    QString module;               // the owning subsystem's module code, for the table listing
    dbf::FieldList fields;
    std::vector<OrderDef> orders;
    // Rows loaded into a newly created table: a path (relative to the shipped data folder)
    // of a tab-separated file whose first line names the columns.
    QString seedFile;
    // Another product of the family owns the table: it is known here so that it can be opened,
    // but a first start does not create it (its absence is what some lookups report).
    bool ownedElsewhere = false;

    const OrderDef* findOrder(const QString& tag) const;
};

} // namespace data
