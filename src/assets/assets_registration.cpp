/*
 * Registers the tables and pick-lists and installs the sign editor; without that, adsign edits
 * nothing.
 */
#include "assets/assets_registration.h"

#include "assets/asset_picklists.h"
#include "assets/asset_tables.h"
#include "assets/sign_adding.h"
#include "assets/sign_record_screen.h"

namespace assets {

void registerRoadsideAssets()
{
    registerTables();
    registerPickLists();
    setSignEditor(SignRecordScreen::edit);
}

} // namespace assets
