#pragma once
// Materials, equipment and inventory, registered once: the tables their lists read, the lists
// themselves, which the shared lookup dispatcher opens by name, and the inventory item screen
// that the inventory lists open.

namespace materials {

void registerMaterialsEquipmentInventory();

} // namespace materials
