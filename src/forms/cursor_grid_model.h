#pragma once
// An editable grid over chosen records of a cursor: one row per record, one column per field,
// with its caption and design width. Cells take input only while the grid is editable; what is
// typed goes through the typed store (typed_store.h) like any screen control, so a value that
// does not fit is refused with a notice (and commitRefused), and an accepted one is a change of
// the cursor's record, held as the cursor's buffering holds it until the screen stores or
// reverts. The grid reads the records again when told; it keeps the cursor where it found it.

#include "data/value.h"
#include "dbf/field.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace data {
class Cursor;
}

namespace forms {

struct GridColumn {
    QString field;
    QString caption;
    int width = 80; // design width, device-independent pixels
};

class CursorGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CursorGridModel(data::Cursor& cursor, std::vector<GridColumn> columns, QObject* parent = nullptr);

    data::Cursor& cursor() const { return cursor_; }
    const std::vector<GridColumn>& columns() const { return columns_; }

    // Reads the records `recnos`, in that order, as the grid's rows.
    void setRecords(const std::vector<int64_t>& recnos);
    void setEditable(bool on);
    bool editable() const { return editable_; }

    // Record number of a grid row (0 when out of range) and the grid row of a record (-1).
    int64_t recnoAt(int row) const;
    int rowOf(int64_t recno) const;
    // `alias.field` of a column, as a lookup names it.
    QString columnBinding(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed cell was refused; the message was shown as a notice too.
    void commitRefused(const QString& message);

private:
    struct Row {
        int64_t recno = 0;
        std::vector<data::Value> values;
    };

    data::Cursor& cursor_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldIndex_;
    std::vector<dbf::FieldDef> fieldDef_;
    std::vector<Row> rows_;
    bool editable_ = false;
};

} // namespace forms
