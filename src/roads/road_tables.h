#pragma once
// The tables of the road network master data: road sections and their history, townships,
// the road class and surface type code tables, the GPS receiver defaults and the browse filter
// store. Each schema gives every field in file order with its width, and the orders (index
// tags) that screens and pick-lists ask for by name.

#include "data/table_schema.h"

namespace roads {

// Module code of this product, shown by the table listing.
inline constexpr const char* kModule = "HX";

data::TableSchema roadSectionSchema();   // rdmast
data::TableSchema roadHistorySchema();   // rdhist
data::TableSchema townshipSchema();      // town
data::TableSchema roadClassSchema();     // rdclass (seeded)
data::TableSchema surfaceTypeSchema();   // rdtype (seeded)
data::TableSchema gpsDefaultsSchema();   // gpsdeflt (seeded with one row)

// Registers the six data-folder tables in the catalogue, so that a new data folder gets them.
void registerTables();

} // namespace roads
