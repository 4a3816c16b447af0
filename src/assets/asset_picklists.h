#pragma once
// The roadside asset pick-lists, each a description on the pick-list engine
// (forms/pick_list.h), opened by name by the shared lookup dispatcher, by the sign record
// screen's dispatcher and by their siblings.
//
//   culverts      getculv getculrd getculrt     culvert2  rows whose kind is "CULVERT"
//   bridges       getbrdg getbrgrd getbrgrt     culvert2  rows whose kind is "BRIDGE"
//   guardrails    getguard getgrdrd getgrdrt    guard2    a project's length from the rail's feet
//   signs         getsignid getsignno getsignrd getsignrt getsignmu
//                                               sign2     numbered signs not marked history;
//                                                         "Add NEW Sign" and the right-click edit
//   legends       getsleg getslegd              slegpop   fill a sign from the legend
//   sign codes    getstype getsmatt getcolor getmntre getsuptp getmanuf getsclas
//                                               own names a field only for the names they know
//   maintenance   getmaint                      maint2b   the caller's current sign, again on
//                                                         every activation

#include "forms/pick_list.h"

#include <vector>

namespace assets {

forms::PickListDescription getculv();
forms::PickListDescription getculrd();
forms::PickListDescription getculrt();
forms::PickListDescription getbrdg();
forms::PickListDescription getbrgrd();
forms::PickListDescription getbrgrt();

forms::PickListDescription getguard();
forms::PickListDescription getgrdrd();
forms::PickListDescription getgrdrt();

forms::PickListDescription getsignid();
forms::PickListDescription getsignno();
forms::PickListDescription getsignrd();
forms::PickListDescription getsignrt();
forms::PickListDescription getsignmu();

forms::PickListDescription getsleg();
forms::PickListDescription getslegd();

forms::PickListDescription getstype();
forms::PickListDescription getsmatt();
forms::PickListDescription getcolor();
forms::PickListDescription getmntre();
forms::PickListDescription getsuptp();
forms::PickListDescription getmanuf();
forms::PickListDescription getsclas();

forms::PickListDescription getmaint();

// Every description above, in the order listed.
std::vector<forms::PickListDescription> assetPickLists();

// Adds them all to the pick-list registry.
void registerPickLists();

} // namespace assets
