#pragma once
// The roadside asset folder's one registration: its tables, its pick-lists and the sign record
// screen as the editor of the sign lists.

namespace assets {

void registerRoadsideAssets();

} // namespace assets
