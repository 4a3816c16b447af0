#pragma once
// The state and operations of an entry screen's record navigation bar (`navbar1`), without
// its buttons: the edit, add, top and end flags, the revert table and position, the grid table,
// and the append, store, revert and move operations, with the default Add and Edit behaviour.
//
// Modes: view (edit flag false), edit (edit flag true, add flag false) and add (both true).
// Add in view mode appends and enters add mode; Add in edit mode stores and returns to view
// mode, unless the store is refused (another user's lock or change), when the bar stays in edit
// mode with the changes pending and a notice says why. Edit in view mode enters edit mode;
// Edit in edit mode reverts the pending changes of the bar's table and of the grid table and
// goes back to the revert position. Add remembers the record shown before it, so reverting a
// new record returns there (the first record when that position no longer exists).

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace forms {

struct StoreResult {
    bool ok = true;
    QString message; // why the store was refused
};

class RecordNavigation : public QObject {
    Q_OBJECT
public:
    RecordNavigation(data::Workspace& workspace, const QString& table, QObject* parent = nullptr);

    // ---- state ----
    bool editing() const { return editing_; }
    bool adding() const { return adding_; }
    bool atTop() const { return atTop_; }
    bool atEnd() const { return atEnd_; }
    void setEditing(bool on) { editing_ = on; }
    void setAdding(bool on) { adding_ = on; }
    void setAtTop(bool on) { atTop_ = on; }
    void setAtEnd(bool on) { atEnd_ = on; }
    const QString& revertTable() const { return revertTable_; }
    int64_t revertPosition() const { return revertPosition_; }
    const QString& table() const { return table_; }
    void setTable(const QString& alias) { table_ = alias; }
    const QString& gridTable() const { return gridTable_; }
    void setGridTable(const QString& alias) { gridTable_ = alias; }
    // Browse is enabled exactly in view mode (the lookup key tests this).
    bool browseEnabled() const { return !editing_; }
    // The bar's table, nullptr when it is not open.
    data::Cursor* cursor() const;
    // Whether the bar's table has a current record.
    bool hasRecord() const;

    // ---- operations ----
    // Appends a blank record and remembers where a revert returns to; false when refused.
    bool append();
    // Stores the pending changes of the bar's table and of the grid table, both or neither.
    StoreResult store();
    // Stores the pending changes of the named open tables, all or none: a lock refused or a
    // record another user changed in any of them leaves every one unwritten with its changes
    // pending. Only a disk failure while writing can leave the tables before it written.
    StoreResult storeTables(const QStringList& aliases);
    // Reverts every pending change of both tables, selects the revert table and goes back to
    // the revert position (the first record when the table no longer holds that position).
    void revertChanges();
    // "TOP", "END", "NEXT", "PREV", sought without regard to case anywhere in the text, in
    // that order. False, doing nothing, when the bar's table is not open or no word is found.
    bool move(const QString& direction);
    // Marks the current record deleted and stores that at once; then shows the next record
    // (the last one when the deleted record was last). False, with a notice, when refused.
    bool deleteCurrent();

    // ---- the buttons' default behaviour ----
    void add();
    void edit();

    // Emit the refresh signals (the screen redraws on navigationChanged).
    void buttonRefresh() { emit buttonsChanged(); }
    void navigationRefresh() { emit navigationChanged(); }

signals:
    void buttonsChanged();
    void navigationChanged();
    void positionCursor();

private:
    StoreResult storeTable(const QString& alias);
    void flagsFromCursor();

    data::Workspace& workspace_;
    QString table_;
    QString gridTable_;
    QString revertTable_;
    int64_t revertPosition_ = 0;
    bool editing_ = false;
    bool adding_ = false;
    bool atTop_ = false;
    bool atEnd_ = false;
};

} // namespace forms
