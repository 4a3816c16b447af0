#pragma once
// RAW3: the inventory item screen. A modal record dialog (frame/record_dialog.h) that shows the
// item the inventory list has current (or a new one) with every field and ends with "End
// Edit/SAVE" or "End Edit/REVERT"; the edit itself, below the window, is InventoryItemEdit,
// whose save and revert are the dialog's store and revert steps.
//
// Everything typed, filled by the vendor look-up or picked through a lookup waits in the
// table's buffer. SAVE stores it when the item number is there and no other active item holds
// the item number at the location (checked again under the table's lock, so that of two users
// adding one item the second is told); a refused or failed save keeps the screen open with the
// edit and says why. REVERT drops it, and a new item then never reaches the table. The close
// box (and Esc) asks whether to save changes not saved yet: Yes saves, No reverts, Cancel
// stays; with nothing changed it closes without asking. `keepedit`, where the caller declared
// it, tells whether the edit ended saved.
//
// Leaving "Inventory Item:" right-justifies the number under the marker rightj; leaving it or
// "Location:" while another item holds the pair says "Item already exists" and keeps the focus
// there (the other half of the pair, REVERT and the close box stay within reach). Leaving "Vendor #:" with no vendor name fills the
// vendor's name, phone and budget account. F5 and F10 look up the focused field through
// raw3pop; entering "Maint. Code:" while it is blank runs vcodepop. The line under the fields
// says what F10 offers in the focused field.

#include "materials/inventory_item_edit.h"

#include "frame/record_dialog.h"

#include <QString>
#include <memory>

class QLabel;

namespace data {
class Cursor;
}

namespace forms {
struct LookupContext;
}

namespace materials {

class InventoryItemScreen : public frame::RecordDialog {
    Q_OBJECT
public:
    // `items` is the inventory list's table, open in `workspace` as `rawpop`; its current
    // record is the item to edit, or a new one is added in the buffer.
    InventoryItemScreen(data::Workspace& workspace, data::Cursor& items, InventoryItemEdit::Start start,
                        QWidget* parent = nullptr);
    ~InventoryItemScreen() override;

    const InventoryItemEdit& edit() const { return *edit_; }

    QLabel* statusLine() const { return status_; }

    // The inventory lists' editor: edits the current record of `items` (or a new item) on the
    // screen and returns when it closes; true when the item was saved.
    static bool editItem(forms::LookupContext& lookup, data::Cursor& items, InventoryItemEdit::Start start,
                         QWidget* parent);

    inline static const QString kAlias = QStringLiteral("rawpop");

protected:
    // The save and revert steps of the record dialog, on the edit.
    bool beforeStore() override;
    forms::StoreResult commitRecord() override;
    void afterRevert() override;
    bool hasUnsavedChanges() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields();
    void leaving(QWidget* control, const QString& field);
    void enteringMaintenanceCode();
    void tell(const QString& text);
    // A number field's stored value as its mask shows it ("1,250.000").
    QString groupedNumber(const QString& field) const;

    std::unique_ptr<InventoryItemEdit> edit_;
    QLabel* status_ = nullptr;
};

} // namespace materials
