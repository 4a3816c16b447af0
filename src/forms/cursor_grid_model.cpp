#include "forms/cursor_grid_model.h"

#include "forms/field_values.h"
#include "forms/notices.h"
#include "forms/typed_store.h"

#include "data/cursor.h"
#include "data/names.h"

namespace forms {

CursorGridModel::CursorGridModel(data::Cursor& cursor, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns))
{
    for (const GridColumn& c : columns_) {
        const int index = cursor_.fieldIndex(c.field);
        fieldIndex_.push_back(index);
        fieldDef_.push_back(index >= 0 ? cursor_.fields().at(size_t(index)) : dbf::FieldDef{});
    }
}

QString CursorGridModel::columnBinding(int column) const
{
    if (column < 0 || column >= int(columns_.size()))
        return {};
    return cursor_.alias() + QLatin1Char('.') + columns_[size_t(column)].field;
}

void CursorGridModel::setRecords(const std::vector<int64_t>& recnos)
{
    beginResetModel();
    rows_.clear();
    const int64_t was = cursor_.eof() ? 0 : cursor_.recno();
    for (int64_t recno : recnos) {
        if (!cursor_.go(recno))
            continue;
        Row row;
        row.recno = recno;
        row.values.resize(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i)
            if (fieldIndex_[i] >= 0)
                row.values[i] = cursor_.value(fieldIndex_[i]);
        rows_.push_back(std::move(row));
    }
    if (was != 0)
        cursor_.go(was);
    endResetModel();
}

void CursorGridModel::setEditable(bool on)
{
    if (on == editable_)
        return;
    editable_ = on;
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int64_t CursorGridModel::recnoAt(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].recno : 0;
}

int CursorGridModel::rowOf(int64_t recno) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].recno == recno)
            return int(i);
    return -1;
}

int CursorGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int CursorGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant CursorGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const size_t column = size_t(index.column());
    const data::Value& value = rows_[size_t(index.row())].values[column];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayText(value, &fieldDef_[column]);
    case Qt::TextAlignmentRole:
        return value.type() == data::Value::Type::Number ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CursorGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columns_[size_t(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CursorGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool CursorGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= int(rows_.size()))
        return false;
    const size_t column = size_t(index.column());
    if (fieldIndex_[column] < 0)
        return false;
    Row& row = rows_[size_t(index.row())];
    if (!cursor_.go(row.recno))
        return false;
    const WriteOutcome stored = storeTyped(data::Target::ofField(cursor_, fieldIndex_[column]), {value.toString()},
                                          columnBinding(index.column()));
    if (!stored.ok) {
        Notices::instance().show(stored.error);
        emit commitRefused(stored.error);
        return false;
    }
    row.values[column] = cursor_.value(fieldIndex_[column]);
    emit dataChanged(index, index);
    return true;
}

} // namespace forms
