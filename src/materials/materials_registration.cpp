/*
 * Sets up the subsystem in one call: table schemas, then pick-lists, then the editor hook for
 * inventory items.
 */
#include "materials/materials_registration.h"

#include "materials/inventory_item_editing.h"
#include "materials/inventory_item_screen.h"
#include "materials/materials_picklists.h"
#include "materials/materials_tables.h"

namespace materials {

void registerMaterialsEquipmentInventory()
{
    registerTables();
    registerPickLists();
    setInventoryItemEditor(InventoryItemScreen::editItem);
}

} // namespace materials
