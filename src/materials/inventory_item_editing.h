#pragma once
// Editing and adding inventory items from the inventory lists.
//
// A right-click on an item edits it on the inventory item screen (raw3); the list then stays
// open, showing the item as the edit left it. "Add NEW Inventory Item" edits a new item, active
// and at the user's location, on the same screen and then closes the list without handing
// anything back. The new item is held in the list table's buffer with the edit, so it reaches
// the shared table only when the user saves it: a reverted or abandoned new item leaves nothing
// behind.

#include "materials/inventory_item_edit.h"

#include <functional>

class QWidget;

namespace data {
class Cursor;
}

namespace forms {
class PickListSession;
struct LookupContext;
struct PickListDescription;
} // namespace forms

namespace materials {

// What edits one item: the current record of `items` (the list's table) or a new one, inside
// the caller's set; true when the item was saved. The registration installs the inventory item
// screen; tests install their own.
using InventoryItemEditor =
    std::function<bool(forms::LookupContext& lookup, data::Cursor& items, InventoryItemEdit::Start start, QWidget* parent)>;
void setInventoryItemEditor(InventoryItemEditor editor);

// raw3: the edit, through the installed editor; without one nothing is edited (false).
bool raw3(forms::LookupContext& lookup, data::Cursor& items, InventoryItemEdit::Start start, QWidget* parent);

// "Add NEW Inventory Item" on an open inventory list; the list closes afterwards (true).
bool addNewInventoryItem(forms::PickListSession& list, QWidget* parent);

// The inventory lists' "Add NEW Inventory Item" button and right-click edit.
void addItemEditing(forms::PickListDescription& list);

} // namespace materials
