#pragma once
// The tables the materials, equipment and inventory lists read and the inventory item screen
// writes: the inventory master, the cost table, vehicles and equipment, inventory locations,
// the inventory category, type and source codes and the vehicle maintenance codes. The
// family's inventory and fleet products keep them; a first start does not create them, and a
// lookup that needs one tells the user when it is missing.
//
// The crew worksheet lines and time lines, and the inventory locations, are records into which
// other lists write too: their schemas here are the frame's caller-record schemas with the
// fields these lists fill added, and registered after the frame's, they replace those.

#include "data/table_schema.h"

#include <vector>

namespace materials {

data::TableSchema inventoryItemSchema();     // raw
data::TableSchema costTableSchema();         // mtable
data::TableSchema vehicleSchema();           // vehicle
data::TableSchema inventoryLocationSchema(); // rinvloc
data::TableSchema inventoryCategorySchema(); // rawcat
data::TableSchema inventoryTypeSchema();     // rawtype
data::TableSchema inventorySourceSchema();   // rawsrce
data::TableSchema maintenanceCodeSchema();   // vemtab
data::TableSchema worksheetLineSchema();     // rm3det, with its material, fuel and equipment slots
data::TableSchema worksheetTimeLineSchema(); // rm3time, with five material slots

// The tables this subsystem owns (the first eight above).
std::vector<data::TableSchema> materialsTableSchemas();

// Registers every schema above, replacing any shorter one of the same name.
void registerTables();

} // namespace materials
