#pragma once
// Storing and reverting one record, with the steps a screen adds around them.
//
// Two kinds of screen edit a record under table buffering: the entry screens (the record
// navigation bar's Add and Edit, forms/entry_screen.h) and the modal record dialogs with "End
// Edit/SAVE" and "End Edit/REVERT" (frame/record_dialog.h). Both run the same sequence:
//
//     store:   beforeStore()  ->  the tables of storedTogether(), all or none  ->  afterStore()
//     revert:  every pending change of storedTogether() dropped                 ->  afterRevert()
//     append (entry screens only):  beforeAppend()  ->  a blank record  ->  afterAppend()
//
// A screen adds what it needs by replacing a step: numbering a new record (afterAppend or
// beforeStore), a companion table stored with the record (storedTogether), a check that refuses
// the store (beforeStore), forgetting what only an unstored record held (afterStore,
// afterRevert). A step that says no has told the user why (a notice, the focus on the field to
// mend); nothing is stored then and what was typed stays in the buffer.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace forms {

struct StoreResult {
    enum class Refusal {
        None,    // stored
        Step,    // a step said no and told the user why (message empty)
        InUse,   // another user holds a lock on one of the records
        Changed, // another user changed a record meanwhile (checked stores only)
        Failed,  // the table engine refused (the disk, a value that does not fit): message says what
        Rule,    // a rule of the record refused it under the table's lock ("Item already exists")
    };
    StoreResult() = default;
    StoreResult(bool ok, QString message, Refusal refusal) : ok(ok), message(std::move(message)), refusal(refusal) {}

    bool ok = true;
    QString message; // why the store was refused, in the user's words; empty for Step
    Refusal refusal = Refusal::None;
    // What the tables' index files could not take of the records written: the records are
    // stored all the same (a stored result stays ok), and the user is told to rebuild the index.
    QStringList indexNotices;

    static StoreResult refusedByStep() { return {false, QString(), Refusal::Step}; }
};

class RecordSteps {
public:
    virtual ~RecordSteps() = default;

    // Before a new record is appended; false leaves the screen as it was.
    virtual bool beforeAppend() { return true; }
    // The blank record is current and the screen is adding it (prefills, numbering).
    virtual void afterAppend() {}
    // The aliases of the open tables stored and reverted together with the record; closed or
    // empty aliases are passed over.
    virtual QStringList storedTogether() const = 0;
    // Before anything is stored; false refuses the store, the screen still editing.
    virtual bool beforeStore() { return true; }
    // Every table of storedTogether() was stored.
    virtual void afterStore() {}
    // Every pending change of storedTogether() was dropped.
    virtual void afterRevert() {}
};

// The store and the revert over one set of open tables, through a screen's steps.
class RecordStore {
public:
    enum class Commit {
        Checked, // a record another user changed meanwhile is refused (Refusal::Changed)
        Forced,  // only the fields changed here overwrite what another user stored meanwhile
    };

    RecordStore(data::Workspace& workspace, RecordSteps& steps) : workspace_(workspace), steps_(steps) {}

    // beforeStore(), then the tables of storedTogether() all or none, then afterStore(). On a
    // refusal every table keeps its pending changes and afterStore() does not run.
    StoreResult store(Commit commit = Commit::Checked);
    // Drops the pending changes of storedTogether(), then afterRevert().
    void revert();
    // Whether any table of storedTogether() holds a change not stored yet.
    bool hasPendingChanges() const;
    // The open tables of storedTogether(), each once.
    std::vector<data::Cursor*> tables() const;

    // The named open tables stored all or none, without any step: a lock refused or a record
    // another user changed in any of them leaves every one unwritten with its changes pending.
    // Only a disk failure while writing can leave the tables before it written. What their index
    // files could not take of the records written comes back in indexNotices, for the caller to
    // tell with the outcome.
    static StoreResult storeTables(data::Workspace& workspace, const QStringList& aliases,
                                   Commit commit = Commit::Checked);

    inline static const QString kInUse =
        QStringLiteral("This record is in use by another user; it was not stored. Store again or revert.");
    inline static const QString kChanged = QStringLiteral(
        "Another user changed this record meanwhile; your changes were not stored. Revert to see theirs.");

private:
    data::Workspace& workspace_;
    RecordSteps& steps_;
};

} // namespace forms
