#include "forms/cursor_grid_model.h"

#include "forms/field_values.h"
#include "forms/notices.h"
#include "forms/typed_store.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/names.h"

#include <QBrush>
#include <QColor>

namespace forms {

namespace {

// Reading rows moves the cursor; this puts it back where it was, past the end included.
class KeepPosition {
public:
    explicit KeepPosition(data::Cursor& cursor)
        : cursor_(cursor), eof_(cursor.eof()), recno_(eof_ ? 0 : cursor.recno())
    {
    }
    ~KeepPosition()
    {
        if (eof_)
            cursor_.go(cursor_.recordCount() + 1);
        else if (recno_ != 0 && cursor_.recno() != recno_)
            cursor_.go(recno_);
    }

private:
    data::Cursor& cursor_;
    bool eof_;
    int64_t recno_;
};

} // namespace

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
    rows_.reserve(recnos.size());
    for (int64_t recno : recnos) {
        Row row;
        row.recno = recno;
        rows_.push_back(std::move(row));
    }
    endResetModel();
}

void CursorGridModel::readInto(Row& row) const
{
    row.values.assign(columns_.size(), data::Value());
    row.loaded = true;
    row.deleted = false;
    if (!cursor_.go(row.recno))
        return; // gone from the file meanwhile: shown blank
    for (size_t i = 0; i < columns_.size(); ++i)
        if (fieldIndex_[i] >= 0)
            row.values[i] = cursor_.value(fieldIndex_[i]);
    row.deleted = cursor_.deleted();
}

void CursorGridModel::load(int first, int count) const
{
    KeepPosition keep(cursor_);
    const int end = std::min(int(rows_.size()), first + count);
    for (int i = first; i < end; ++i)
        if (!rows_[size_t(i)].loaded)
            readInto(rows_[size_t(i)]);
}

const CursorGridModel::Row& CursorGridModel::row(int at) const
{
    Row& r = rows_[size_t(at)];
    if (!r.loaded)
        load(at - at % kBlock, kBlock);
    return r;
}

void CursorGridModel::reloadRow(int at)
{
    if (at < 0 || at >= int(rows_.size()))
        return;
    {
        KeepPosition keep(cursor_);
        readInto(rows_[size_t(at)]);
    }
    if (!columns_.empty())
        emit dataChanged(index(at, 0), index(at, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, at, at);
}

void CursorGridModel::setEditable(bool on)
{
    if (on == editable_)
        return;
    editable_ = on;
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void CursorGridModel::setShowsDeletion(bool on)
{
    showsDeletion_ = on;
    if (!rows_.empty())
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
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

bool CursorGridModel::isDeleted(int at) const
{
    return at >= 0 && at < int(rows_.size()) && row(at).deleted;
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
    const Row& r = row(index.row());
    const data::Value& value = r.values[column];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayText(value, &fieldDef_[column]);
    case Qt::TextAlignmentRole:
        return value.type() == data::Value::Type::Number ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // A record marked deleted stays in the grid, greyed, so the mark can be taken off.
        if (showsDeletion_ && r.deleted)
            return QBrush(QColor(0x80, 0x80, 0x80));
        return {};
    default:
        return {};
    }
}

QVariant CursorGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columns_[size_t(section)].caption;
    if (orientation == Qt::Vertical && showsDeletion_ && role == Qt::DisplayRole && section >= 0
        && section < rowCount())
        return isDeleted(section) ? kDeletedMark : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CursorGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid() && !columns_[size_t(index.column())].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool CursorGridModel::refuse(const QString& message)
{
    Notices::instance().show(message);
    emit commitRefused(message);
    return false;
}

void CursorGridModel::tellIndexNotices()
{
    if (!writesEachEdit_)
        return; // the screen's store tells what its writes left
    for (const QString& n : cursor_.takeWriteNotices()) {
        Notices::instance().show(n);
        emit writeNoticed(n);
    }
}

QString CursorGridModel::writeNow()
{
    if (!writesEachEdit_ || cursor_.buffering() == data::Buffering::None)
        return {};
    const QString record = QStringLiteral("Record %1").arg(cursor_.recno());
    try {
        if (cursor_.commit())
            return {};
        cursor_.revert();
        return QStringLiteral("%1 is in use by another user; the change was not stored").arg(record);
    } catch (const data::DataError& e) {
        cursor_.revert();
        if (e.kind() == data::DataError::Kind::Conflict)
            return QStringLiteral("%1 was changed by another user meanwhile; the change was not stored").arg(record);
        return QStringLiteral("%1: the change was not stored (%2)").arg(record, QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        cursor_.revert();
        return QStringLiteral("%1: the change was not stored (%2)").arg(record, QString::fromUtf8(e.what()));
    }
}

bool CursorGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= int(rows_.size()))
        return false;
    const size_t column = size_t(index.column());
    if (fieldIndex_[column] < 0 || columns_[column].readOnly)
        return false;
    const int at = index.row();
    const QString typed = columns_[column].upper ? value.toString().toUpper() : value.toString();
    QString error;
    // Nothing may escape into the view's event handling: whatever goes wrong is a refusal.
    try {
        if (check_)
            error = check_(columns_[column].field, typed);
        Row& r = rows_[size_t(at)];
        if (error.isEmpty() && cursor_.go(r.recno)) {
            const WriteOutcome stored =
                storeTyped(data::Target::ofField(cursor_, fieldIndex_[column]), {typed}, columns_[column].caption);
            error = stored.ok ? (stored.written ? writeNow() : QString()) : stored.error;
        }
    } catch (const std::exception& e) {
        if (cursor_.hasPendingChanges())
            cursor_.revert();
        error = QStringLiteral("%1: the change was not stored (%2)").arg(columns_[column].caption, QString::fromUtf8(e.what()));
    }
    reloadRow(at);
    tellIndexNotices();
    if (!error.isEmpty())
        return refuse(error);
    return true;
}

bool CursorGridModel::toggleDeleted(int at)
{
    if (!editable_ || at < 0 || at >= int(rows_.size()))
        return false;
    const Row& r = row(at);
    if (!cursor_.go(r.recno))
        return false;
    QString error;
    try {
        if (cursor_.deleted())
            cursor_.recall();
        else
            cursor_.deleteRecord();
        error = writeNow();
    } catch (const std::exception& e) {
        error = QStringLiteral("Record %1: the deletion mark was not changed (%2)")
                    .arg(r.recno)
                    .arg(QString::fromUtf8(e.what()));
    }
    reloadRow(at);
    tellIndexNotices();
    if (!error.isEmpty())
        return refuse(error);
    return true;
}

} // namespace forms
