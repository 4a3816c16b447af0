#pragma once
// One edit of an inventory item, as the inventory item screen makes it, without the window:
// the item's changes held in the table's buffer (nothing locked while the user edits), a new
// item held in the buffer too until it is saved, so that a new item the user reverts never
// reaches the shared table; the item number and location unique among the active items; and
// the save, which checks that pair again under the table's append lock, so that of two users
// adding the same item at one location the second is refused, and which reports a lock it
// could not have instead of closing as if saved.
//
// The save is forced: a field another user changed meanwhile is kept unless this user changed
// it too, in which case the last to save wins.

#include "data/value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace data {
class Cursor;
class Globals;
class Workspace;
} // namespace data

namespace materials {

// An item number right-justified within its 18 characters: its trailing blanks moved in front.
// All blanks stays all blanks; a right-justified number stays as it is.
QString rightJustifiedItemNumber(const QString& tagnum);

// Active items (acode not "N") of the table at `path`, other than record `except`, whose item
// number and location are `tagnum` and `loc`. Item numbers are compared without their blanks,
// so a number stored before the right-justified marker existed meets its justified form.
int otherItemsHolding(const QString& path, const QString& tagnum, const QString& loc, int64_t except);

class InventoryItemEdit {
public:
    enum class Start { CurrentItem, NewItem };
    // Buffers `items` (the list's table, its current record the item to edit) for the edit; a
    // new item is a record in the buffer, active ("Y") at the user's location `cfinvloc`.
    InventoryItemEdit(data::Cursor& items, const data::Globals& globals, Start start);
    ~InventoryItemEdit();
    InventoryItemEdit(const InventoryItemEdit&) = delete;
    InventoryItemEdit& operator=(const InventoryItemEdit&) = delete;

    data::Cursor& items() const { return items_; }
    bool isNewItem() const { return start_ == Start::NewItem; }
    // Whether anything of the edit is not saved yet: for a new item, anything beyond the blank
    // record it started as (active, at the user's location).
    bool hasChanges() const;

    // Under the marker `rightj`, the item number as stored right-justified; otherwise as typed.
    void justifyItemNumber();
    // Whether another active item already holds the edited item number and location.
    bool pairTaken() const;

    // The vendor's name, phone and budget account from the vendor table, when the name is
    // blank and a vendor number is there: from the vendor table the screen's caller holds open
    // as `name`, or else as `name2`. The vendor is found by its number whatever order that
    // table stands in, and the caller's table is not moved. True when the item was filled.
    bool fillVendor(const data::Workspace& caller);

    enum class Outcome { Saved, NoItemNumber, ItemExists, InUse, Failed };
    // Saves the edit; on anything but Saved the buffer stays as the user left it and
    // `message` says why (the user's words: "Item already exists").
    Outcome save(QString* message = nullptr);
    // Drops the edit: a new item goes, an existing one shows the file's values again.
    void revert();

    inline static const QString kItemExists = QStringLiteral("Item already exists");

private:
    data::Cursor& items_;
    const data::Globals& globals_;
    Start start_;
    int64_t record_ = 0; // the edited record's number; negative while a new item is unsaved
    bool finished_ = false;
    std::vector<data::Value> started_; // a new item's values as it was added
};

} // namespace materials
