#pragma once
// The road-section pick-lists: a road section chosen from the road master, one list per
// order, each handing back the column of its order.
//
//   getroad   by road name            hands back roadname
//   getroute  by route                hands back route
//   getrdsec  by road section code    hands back loccode
//   getrdblc  by beginning location   hands back fromloc
//   getrdelc  by ending location      hands back toloc
//   getsubd   by subdivision          hands back subdiv
//   getsnrte  snow routes only        hands back snroute
//
// A target holding one of a list's stems is a report criterion and gets the key as stored;
// any other target is a field of the caller's record. The first six then copy the section's
// other columns into the same record (road_companion_fills.h). The lists read the road master
// under a second alias (rdmasts, or rdmast2 for the snow routes), so the caller's own road
// section stays where it was.

#include "forms/pick_list.h"

namespace roads {

forms::PickListDescription getroad();
forms::PickListDescription getroute();
forms::PickListDescription getrdsec();
forms::PickListDescription getrdblc();
forms::PickListDescription getrdelc();
forms::PickListDescription getsubd();
forms::PickListDescription getsnrte();

// Adds the seven lists to the pick-list registry.
void registerRoadPickLists();

// Every road-location list of this product: the road-section, township, receivable identifier
// and mail route lists.
void registerRoadLocationPickLists();

} // namespace roads
