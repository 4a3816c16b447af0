#pragma once
// An editable grid over chosen records of a cursor: one row per record, one column per field,
// with its caption and design width. Cells take input only while the grid is editable, and
// never in a read-only column; what is typed passes the grid's cell check (the entry screen's
// own rules for that field) and then goes through the typed store (typed_store.h) like any
// screen control, so a value that does not fit is refused with a notice (and commitRefused).
// An accepted one is a change of the cursor's record, held as the cursor's buffering holds it
// until the screen stores or reverts, or, for a grid that writes each edit, written to the
// table at once under the record's lock (a lock held by another user, a change by another
// user meanwhile or a write error refuses it and the cell shows what is stored). A write the
// table's index file could not wholly take is stored all the same and told (writeNoticed).
//
// Rows are read when they are first shown, a block at a time, so a grid over a large table
// opens at once. Reading moves the cursor and puts it back; the grid keeps the cursor where
// it found it.

#include "data/value.h"
#include "dbf/field.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

namespace data {
class Cursor;
}

namespace forms {

struct GridColumn {
    QString field;
    QString caption;
    int width = 80;        // design width, device-independent pixels
    bool readOnly = false; // shown, never typed into (a record's own number)
    bool upper = false;    // typed letters become capitals, as the entry screen's field makes them
};

class CursorGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell check answers: empty to accept the typed text, else why it is refused.
    using CellCheck = std::function<QString(const QString& field, const QString& typed)>;

    CursorGridModel(data::Cursor& cursor, std::vector<GridColumn> columns, QObject* parent = nullptr);

    data::Cursor& cursor() const { return cursor_; }
    const std::vector<GridColumn>& columns() const { return columns_; }

    // The records `recnos`, in that order, as the grid's rows.
    void setRecords(const std::vector<int64_t>& recnos);
    void setEditable(bool on);
    bool editable() const { return editable_; }
    void setCellCheck(CellCheck check) { check_ = std::move(check); }
    // On: every accepted cell (and every deletion mark) is written to the table at once.
    void setWritesEachEdit(bool on) { writesEachEdit_ = on; }
    // On: the row header shows the records' deletion marks.
    void setShowsDeletion(bool on);

    // Record number of a grid row (0 when out of range) and the grid row of a record (-1).
    int64_t recnoAt(int row) const;
    int rowOf(int64_t recno) const;
    // `alias.field` of a column, as a lookup names it.
    QString columnBinding(int column) const;
    // Whether the record of a row carries the deletion mark.
    bool isDeleted(int row) const;
    // Marks the row's record deleted, or takes the mark off, as an edit is written; false
    // (with commitRefused) when the table refused it.
    bool toggleDeleted(int row);
    // Reads a row again from the table.
    void reloadRow(int row);

    // The header text of a row that carries the deletion mark.
    inline static const QString kDeletedMark = QStringLiteral("Del");

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed cell or a deletion mark was refused; the message was shown as a notice too.
    void commitRefused(const QString& message);
    // A cell or a deletion mark was written, but the table's index could not take it (which
    // tag, and that the index wants rebuilding); shown as a notice too.
    void writeNoticed(const QString& message);

private:
    struct Row {
        int64_t recno = 0;
        bool loaded = false;
        bool deleted = false;
        std::vector<data::Value> values;
    };
    static constexpr int kBlock = 64;

    const Row& row(int at) const;
    void load(int first, int count) const;
    void readInto(Row& row) const;
    bool refuse(const QString& message);
    void tellIndexNotices();
    // Writes the cursor's pending change of the current record; the refusal's text otherwise.
    QString writeNow();

    data::Cursor& cursor_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldIndex_;
    std::vector<dbf::FieldDef> fieldDef_;
    mutable std::vector<Row> rows_;
    CellCheck check_;
    bool editable_ = false;
    bool writesEachEdit_ = false;
    bool showsDeletion_ = false;
};

} // namespace forms
