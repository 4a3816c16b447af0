#include "materials/inventory_item_editing.h"

#include "data/cursor.h"
#include "data/workspace.h"
#include "forms/pick_list.h"
#include "forms/pick_list_session.h"

namespace materials {

namespace {

InventoryItemEditor& installedEditor()
{
    static InventoryItemEditor editor;
    return editor;
}

} // namespace

void setInventoryItemEditor(InventoryItemEditor editor)
{
    installedEditor() = std::move(editor);
}

bool raw3(forms::LookupContext& lookup, data::Cursor& items, InventoryItemEdit::Start start, QWidget* parent)
{
    return installedEditor() && installedEditor()(lookup, items, start, parent);
}

bool addNewInventoryItem(forms::PickListSession& list, QWidget* parent)
{
    list.context().workspace.select(list.cursor().alias());
    raw3(list.context(), list.cursor(), InventoryItemEdit::Start::NewItem, parent);
    // The asking field keeps what it had: a new item is not a pick.
    return true;
}

void addItemEditing(forms::PickListDescription& list)
{
    list.writesOwnTable = true;
    list.actions = {{QStringLiteral("Add NEW Inventory Item"), addNewInventoryItem}};
    list.rowAction = [](forms::PickListSession& session, QWidget* window) {
        session.context().workspace.select(session.cursor().alias());
        raw3(session.context(), session.cursor(), InventoryItemEdit::Start::CurrentItem, window);
    };
}

} // namespace materials
