#pragma once
// A modal record dialog on the report and dialog frame: the current record of one table of
// its caller's set of open tables, every field of it on the dialog, ended with "End Edit/SAVE"
// or "End Edit/REVERT". It has no navigation bar; the caller chose the record (and, for a new
// one, appended it to the buffer) before the dialog opens.
//
// Buffering. Each time the dialog becomes active (shown, or activated again after a lookup
// window) the tables it stores together are under table buffering, so every change, typed,
// filled by a rule or handed back by a lookup, waits in the buffer and nothing is locked while
// the user edits. When the dialog closes they are unbuffered again, so that what the caller
// writes next is written at once; a dialog destroyed while still editing drops its changes
// first, so nothing stays half-buffered on the caller's table.
//
// SAVE, saveAndClose(): what is typed in the focused field counts (a refused value stops the
// save: the notice says why and the field keeps the focus); then the store steps of
// forms/record_steps.h run: beforeStore(), commitRecord() over storedTogether(), afterStore().
// The default commit is forced (only the fields changed here overwrite what another user stored
// meanwhile). A commit that is refused or fails keeps the dialog open with every change in the
// buffer, and says why in the notices and in a message box ("The sign was not saved: another
// user is saving it right now. Your changes are kept; press End Edit/SAVE again."). A step that
// refuses says why itself.
// A save whose record the table's index file could not wholly take is still a save: the dialog
// closes, and the window the user is back in tells each index notice.
// REVERT, revertAndClose(): every pending change of storedTogether() dropped, afterRevert(),
// and the dialog closes.
// The close box: with changes not saved yet (hasUnsavedChanges()) it asks closeQuestion()
// ("Save the changes to this sign before closing?", Yes, No, Cancel, under the window title):
// Yes saves as SAVE does and a refused save keeps the dialog open; No reverts; Cancel keeps the
// dialog and what was typed. Without changes it closes without asking.
// `keepedit`, where the caller declared that global, is set true by SAVE and false by REVERT
// (and by No in the close box); a close with nothing changed leaves it as it was.
//
// A dialog of its own:
//
//     class ItemDialog : public frame::RecordDialog {
//     public:
//         ItemDialog(data::Workspace& ws, QWidget* parent)
//             : RecordDialog(ws, QStringLiteral("raw"), QStringLiteral("inventory item"), parent) {
//             setWindowTitle("RAW3"); Label1->setText("Add/Update Inventory Item");
//             auto* column = new QVBoxLayout(body());
//             ... fields bound to "raw.tagnum" ...
//             buttonRow()->addWidget(map);             // beside SAVE and REVERT, below the fields
//         }
//     protected:
//         bool beforeStore() override;                 // a check that may refuse, told by a notice
//         forms::StoreResult commitRecord() override;  // a save of its own (checked under a lock)
//         bool hasUnsavedChanges() const override;     // a new record always has
//     };
//     ItemDialog d(workspace, parent); d.exec();       // modal; outcome() says how it ended

#include "frame/rptform.h"
#include "forms/record_steps.h"

#include <QString>
#include <QStringList>

class QHBoxLayout;
class QPushButton;

namespace data {
class Cursor;
}

namespace frame {

class RecordDialog : public RptForm, protected forms::RecordSteps {
    Q_OBJECT
public:
    // `table`: the alias, in `workspace`, of the table whose current record the dialog edits.
    // `recordName`: what the messages call the record ("sign", "inventory item").
    RecordDialog(data::Workspace& workspace, const QString& table, const QString& recordName,
                 QWidget* parent = nullptr);
    ~RecordDialog() override;

    enum class Outcome { Editing, Saved, Reverted };
    Outcome outcome() const { return outcome_; }

    // "End Edit/SAVE": true when saved and closed; false (still open, every change kept) when a
    // step refused or the commit was refused or failed, with the reason told.
    bool saveAndClose();
    // "End Edit/REVERT".
    void revertAndClose();

    // The edited table, nullptr when the caller's set does not hold it open.
    data::Cursor* record() const;
    const QString& table() const { return table_; }

    // The buttons "End Edit/SAVE" (`cmdsave`) and "End Edit/REVERT" (`cmdrevert`), in a row
    // below the scrolling fields (the first of the footer); the dialog may add buttons of its
    // own to the row.
    QHBoxLayout* buttonRow() const { return buttonRow_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* revertButton() const { return revert_; }

protected:
    // ---- the steps (forms/record_steps.h) ----
    // The edited table; dialogs storing a companion table with the record name both.
    QStringList storedTogether() const override;
    // The commit of storedTogether(), forced, all or none. A dialog with a save of its own
    // (a rule checked under the table's lock) replaces it and answers a refusal of its own as
    // {false, "Item already exists", Refusal::Rule}: the message is shown as it is given, while
    // InUse and Failed are told in the dialog's words (refusalText()).
    virtual forms::StoreResult commitRecord();
    // Whether closing would lose something: by default any pending change of storedTogether().
    virtual bool hasUnsavedChanges() const;
    // The close box's question.
    virtual QString closeQuestion() const;
    // How a refused or failed commit is told.
    virtual QString refusalText(const forms::StoreResult& refused) const;

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool save();
    void revertRecord();
    void takeBuffering();
    void settleBuffering();
    void setKeepEdit(bool value);
    void tellIndexNotices();

    QString table_;
    QString recordName_;
    QPushButton* save_ = nullptr;
    QPushButton* revert_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    Outcome outcome_ = Outcome::Editing;
    bool buffered_ = false;
    QStringList indexNotices_; // what the index files could not take of the record saved
};

} // namespace frame
