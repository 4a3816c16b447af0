#pragma once
// An open table under an alias: the current record, the position flags, the active order and
// filter, hiding of deleted records, and optimistic buffering of changes.
//
// Navigation works on the view "records in the active order that pass the filter and are not
// deleted (when deleted records are hidden)". Before the first record bof() is true, past the
// last eof() is true and the record is a blank one, as xBase engines do; reading a field there
// gives the blank value of its type, writing one throws DataError(NoRecord).
//
// Buffering: with Buffering::None every setValue() writes the record at once under its lock.
// With Row or Table buffering the values first read are kept beside the edited ones; commit()
// re-reads each changed record under its lock and refuses (DataError::Conflict) when another
// user changed a field meanwhile, unless forced, in which case only the fields this user changed
// are written over the current file contents. Records appended while buffered live in memory
// with negative record numbers (-1, -2, ...) until committed. Row buffering commits the pending
// record by itself when the cursor moves to another record; Table buffering keeps every pending
// record until commit() or revert().

#include "data/table_schema.h"
#include "data/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dbf { class TableFile; }

namespace data {

class Expression;
class Globals;
class Workspace;
struct EvalContext;

enum class Buffering { None, Row, Table };

class Cursor {
public:
    // Opens `path` (an existing file-system path) under `alias`. Orders come from `schema`
    // (may be null: natural order only). Throws dbf::DbfError when the file cannot be opened.
    Cursor(const QString& alias, const QString& path, const TableSchema* schema, bool exclusive = false,
           bool readOnly = false);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const QString& alias() const;
    QString path() const;
    QString tableName() const;               // file name without extension, lower case
    dbf::TableFile& file();
    const dbf::FieldList& fields() const;
    int fieldIndex(const QString& name) const; // without regard to case; -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    bool readOnly() const;
    // Where order keys and order conditions look up alias.field names and variables (the set
    // of open tables that holds this cursor). Workspace::open sets it.
    void setEvaluationContext(Workspace* workspace, Globals* globals);

    // ---- position ----
    bool bof() const;
    bool eof() const;
    // Record number of the current record; past the end, the number of records in the file
    // plus one (recordCount()+1), as xBase reports it.
    int64_t recno() const;
    // Records in the file as last seen (whatever the order, filter and deletion marks).
    int64_t recordCount() const;
    void goTop();
    void goBottom();
    // Moves n records in the view (negative: backwards). Past either end sets eof/bof.
    void skip(int64_t n = 1);
    // Goes to a record by number whatever the order and filter; false (and eof) when absent.
    bool go(int64_t recno);
    // Number of records in the view (order, filter, deletion hiding).
    int64_t count();
    // The same, counting no further than `limit`: the view is read only that far, so that a
    // list shows its first rows before the rest of a long table is looked at.
    int64_t countUpTo(int64_t limit);
    // Whether count() has records still to read (a filter to test on each, or deletion marks not
    // yet seen), beyond what the order has read: a list then counts its rows as it shows them.
    bool countReadsRecords();
    // Position of the current record in the view (0-based) and the record at a view position,
    // for list models that read on demand. -1 when there is no current record.
    int64_t viewPosition();
    bool goViewPosition(int64_t position);
    // Record numbers in view order; cheap after the first call until the view changes.
    const std::vector<int64_t>& viewRecords();

    // ---- orders ----
    // Sets the order by tag (without regard to case); empty tag = natural order. The current
    // record stays current. Throws DataError(UnknownName) for an unknown tag.
    void setOrder(const QString& tag);
    QString order() const;
    // Adds an order not in the schema (browse dialogs order by any field).
    void addOrder(const OrderDef& def);
    // Seeks the first record whose key in the active order equals `key` (texts: key begins
    // with the value unless exact; see Workspace::exact()). On failure the cursor goes past the
    // end (or, with `soft`, to the first record whose key is greater). Returns whether found.
    bool seek(const Value& key, bool soft = false, bool exact = false);

    // ---- filter ----
    // A predicate over the current record; records for which it is false are out of view.
    void setFilter(std::function<bool(Cursor&)> predicate, const QString& text = {});
    // Parses `expression` with the restricted language and filters on it. Throws
    // DataError(Syntax) and leaves the old filter when it does not parse.
    void setFilterExpression(const QString& expression, const EvalContext& context);
    void clearFilter();
    QString filterText() const;
    // A filter or order key that needs the number of a field holding another program's
    // overflow marker leaves that record out (the scan goes on). This gives the first such
    // message, with how many more records were left out, since it was last asked; empty when none.
    QString takeValueProblem();
    // Deleted records are out of view when hidden (the default, as at start-up).
    void setHideDeleted(bool hide);
    bool hideDeleted() const;

    // ---- fields of the current record ----
    Value value(int field) const;
    Value value(const QString& field) const;      // throws DataError(UnknownName)
    // The same value into `out`, reusing the text `out` holds: a scan that keeps one Value
    // per field reads record after record without allocating for text fields.
    void valueInto(int field, Value& out) const;
    // Converts and checks the value against the field (decision: refuse what does not fit)
    // and stores it in the buffer, or in the file when unbuffered. Text is cut to the width
    // only when `truncateText` is set.
    void setValue(int field, const Value& v, bool truncateText = false);
    void setValue(const QString& field, const Value& v, bool truncateText = false);
    // The blank value of a field's type (blank text of its width, zero, empty date, false).
    Value blankValue(int field) const;
    bool deleted() const;

    // ---- changes ----
    void setBuffering(Buffering mode);
    Buffering buffering() const;
    // Appends a blank record and makes it current (buffered: in memory until commit).
    void appendBlank();
    // Marks the current record deleted / not deleted (buffered like any change).
    void deleteRecord();
    void recall();
    // Pending changes of the current record / of any record.
    bool isModified() const;
    bool hasPendingChanges() const;
    // What the table's structural index could not take of the records this cursor wrote (a
    // damaged tag, a full disk): the records were written, and each notice says so and that
    // the index wants rebuilding. Each notice is handed out once.
    QStringList takeWriteNotices();
    // Original (first read) value of a field of the current record.
    Value originalValue(int field) const;
    // Commits the current record (Row) or all pending records (Table). Returns false and
    // leaves the buffer when a lock could not be had; throws DataError(Conflict) when another
    // user changed a record meanwhile and `force` is false.
    bool commit(bool force = false);
    bool commitAll(bool force = false);
    // The two halves of commitAll(), for stores that span tables (see commitTogether):
    // prepareCommit() locks every pending record, new records included, and checks each against
    // the file as commitAll() would, writing nothing; it returns false, holding nothing, when a
    // lock could not be had and throws DataError(Conflict), holding nothing, when another user
    // changed a record. commitPrepared() then writes under those locks and lets them go;
    // releasePrepared() lets them go with the buffer as it was. Change nothing in between.
    bool prepareCommit(bool force = false);
    void commitPrepared();
    void releasePrepared();
    // Drops pending changes of the current record (Row) or of every record (Table), as
    // commit() takes them; a buffered new record disappears and the cursor moves to the
    // record it was on before, or past the end when none. Kept records show the file's bytes.
    void revert();
    void revertAll();

    // Re-reads the file's count and the current record (to see what others wrote).
    void refresh();
    // Whether another user has written the current record since this cursor read it (the
    // record as first read for an edit, or as shown when nothing is pending), memos included.
    // False past the end.
    bool changedByOthers();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Commits the pending changes of all the cursors or of none: every one is locked and checked
// before any is written. False when a lock could not be had, DataError(Conflict) when another
// user changed a record meanwhile (unless forced); either way no table is written and every
// buffer stays. Only a failure while writing (the disk, the memo file) can still leave the
// tables before it written. Null cursors are passed over.
bool commitTogether(const std::vector<Cursor*>& cursors, bool force = false);

} // namespace data
