#pragma once
// The materials, equipment and inventory pick-lists, each a description on the pick-list
// engine (forms/pick_list.h), opened by name by the shared lookup dispatcher, by the
// inventory item screen's lookups and by their siblings.
//
//   inventory items  getmatgp getmattp getmatds getmatsb getmatsp   rawpop    five siblings;
//                    maximised; the user's location or all; right-click edits; adds new items
//   cost table       getmat getmat2 getmat3 (materials)  getmtab (all)   mtable
//   equipment        geteqp (cost table, kind "E")   getveh (vehicles)   vehicle2
//   locations        getinvl                         rinvloc
//   inventory codes  getrawc getrawt getraws         rawcat rawtype rawsrce
//   maintenance      getvcode                        vemtab2   one in-place re-sort

#include "forms/pick_list.h"

namespace data {
class Cursor;
}

namespace materials {

forms::PickListDescription getmatgp();
forms::PickListDescription getmattp();
forms::PickListDescription getmatds();
forms::PickListDescription getmatsb();
forms::PickListDescription getmatsp();

forms::PickListDescription getmat();
forms::PickListDescription getmat2();
forms::PickListDescription getmat3();
forms::PickListDescription getmtab();

forms::PickListDescription geteqp();
forms::PickListDescription getveh();

forms::PickListDescription getinvl();
forms::PickListDescription getrawc();
forms::PickListDescription getrawt();
forms::PickListDescription getraws();
forms::PickListDescription getvcode();

// Which inventory items a list shows: never an inactive one ("N"); with `location` set, only
// the items held there (compared without trailing blanks, as the setting is ten characters).
bool isActiveItem(const data::Cursor& item);
bool isItemAt(const data::Cursor& item, const QString& location);
// The location the inventory lists open on: `cfinvloc`, empty when it is all blanks (all).
QString userLocation(const data::Globals& globals);

// Every description above, in the order listed.
std::vector<forms::PickListDescription> materialsPickLists();

// Adds them all to the pick-list registry.
void registerPickLists();

} // namespace materials
