#pragma once
// The state and operations of an entry screen's record navigation bar (`navbar1`), without
// its buttons: the edit, add, top and end flags, the revert table and position, the grid table,
// and the append, store, revert and move operations, with the default Add and Edit behaviour.
// The bar owns the modes: screens change them only through add(), edit(), move() and the rest,
// and add what they need through the steps of record_steps.h (the entry screen passes itself).
//
// Modes: view (edit flag false), edit (edit flag true, add flag false) and add (both true).
// Add in view mode runs beforeAppend(), appends, enters add mode and runs afterAppend(); Add in
// edit mode stores (beforeStore(), the tables of storedTogether() all or none, afterStore())
// and returns to view mode, unless the store is refused (a step saying no, another user's lock
// or change), when the bar stays in edit mode with the changes pending and a notice says why.
// A store the table's index file could not wholly take is still a store: the bar returns to
// view mode and then tells each index notice (which tag, and that the index wants rebuilding).
// Edit in view mode enters edit mode; Edit in edit mode reverts the pending changes of
// storedTogether(), runs afterRevert() and goes back to the revert position. Add remembers the
// record shown before it, so reverting a new record returns there (the first record when that
// position no longer exists). Without steps of a screen's own, the bar's table and the grid
// table are stored together.

#include "forms/record_steps.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace forms {

class RecordNavigation : public QObject {
    Q_OBJECT
public:
    RecordNavigation(data::Workspace& workspace, const QString& table, QObject* parent = nullptr);
    ~RecordNavigation() override;

    // The steps Add and Edit run; nullptr: the bar's own (the bar's and the grid table stored
    // together). The steps must outlive the bar or be reset first.
    void setSteps(RecordSteps* steps);

    // ---- state ----
    bool editing() const { return editing_; }
    bool adding() const { return adding_; }
    bool atTop() const { return atTop_; }
    bool atEnd() const { return atEnd_; }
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
    // The store steps over storedTogether(), all or none; the mode stays as it is.
    StoreResult store();
    // Stores the pending changes of the named open tables, all or none, without any step (see
    // RecordStore::storeTables).
    StoreResult storeTables(const QStringList& aliases);
    // Reverts every pending change of storedTogether() and runs afterRevert(), selects the
    // revert table and goes back to the revert position (the first record when the table no
    // longer holds that position); the mode stays as it is.
    void revertChanges();
    // Shows a record of the bar's table chosen elsewhere (a browse, a duplicate's source):
    // neither end flag is set, and the screen redraws. False, showing nothing new, when the
    // table has no such record.
    bool showRecord(int64_t recno);
    // A dialog is about to move the bar's table (a browse): the end flag is cleared, so that
    // the bar does not stay at the end when the dialog leaves another record current.
    void expectOutsideMove() { atEnd_ = false; }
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
    class OwnSteps;

    StoreResult storeTable(const QString& alias);
    void flagsFromCursor();
    void enterView();

    data::Workspace& workspace_;
    std::unique_ptr<OwnSteps> ownSteps_;
    RecordSteps* steps_ = nullptr;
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
