#pragma once
// The crash tables: the crash record `oh1` (its fields in crash_fields.h) with the six orders
// the entry screen and the browse dialog sort by, and the code lists `oh1opt`, one row per
// code of an OH-1 box, shipped with the product.

#include "data/table_schema.h"

namespace crashes {

// Module code of this product, shown by the table listing.
inline constexpr const char* kModule = "HX";

data::TableSchema crashSchema();     // oh1
data::TableSchema codeListSchema();  // oh1opt (seeded from resources/crashes/oh1opt.tsv)

// Registers both, and the summary layout table `oh1sum` (crash_summary.h), in the table
// catalogue, so that a new data folder gets them.
void registerTables();

} // namespace crashes
