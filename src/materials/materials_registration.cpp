#include "materials/materials_registration.h"

#include "materials/materials_picklists.h"
#include "materials/materials_tables.h"

namespace materials {

void registerMaterialsEquipmentInventory()
{
    registerTables();
    registerPickLists();
}

} // namespace materials
