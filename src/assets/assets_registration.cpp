#include "assets/assets_registration.h"

#include "assets/asset_picklists.h"
#include "assets/asset_tables.h"

namespace assets {

void registerRoadsideAssets()
{
    registerTables();
    registerPickLists();
}

} // namespace assets
