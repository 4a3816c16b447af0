#pragma once
// The table catalogue `filestat`: one row per data table of the family, with the product
// modules that use it, and the selection the table listing prints from it.
//
//   tablename C(12)  the table's file name, without extension (order `tablename`)
//   descript  C(40)  what the table holds
//   skipit    C(1)   "Y": not listed under "All" (work tables, the catalogue itself)
//   nrx, maint, signs, invent, fleet  C(1)  "Y" when the table belongs to that module
//
// Catalogues already in a customer's data folder may lack some module flags; the listing
// offers only the modules whose flag field the open catalogue has.

#include "data/table_schema.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace frame {

struct ListingModule {
    QString label;      // the entry of the module list ("Road Maintenance")
    QString flagField;  // its flag field in `filestat` ("maint")
};

// The family's product modules, in the order the list offers them.
const std::vector<ListingModule>& listingModules();
// The modules whose flag field `catalogue` has.
std::vector<ListingModule> offeredModules(const data::Cursor& catalogue);
// The module of a list entry (trimmed, case ignored); nullptr for "All" and anything else.
const ListingModule* findModule(const QString& label);

data::TableSchema filestatSchema();

inline const QString kAllModules = QStringLiteral("All");
inline const QString kListAllLayout = QStringLiteral("filestat");
inline const QString kListModuleLayout = QStringLiteral("filest1");

// Makes the catalogue ready to print for `module` (a list entry): deleted rows hidden in the
// whole set (they stay hidden afterwards), the order `tablename`, the filter of the module's
// flag ("Y") or, for "All" and anything that is no module of the open catalogue, of `skipit`
// (not "Y"), and the first row. Returns the layout to print: "filestat" for "All", "filest1"
// for a module.
QString selectListing(data::Workspace& workspace, data::Cursor& catalogue, const QString& module);

} // namespace frame
