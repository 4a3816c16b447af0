#include "roads/roaddet_model.h"

#include "roads/road_history.h"

#include "forms/field_values.h"
#include "forms/notices.h"

#include "data/cursor.h"

namespace roads {

const std::array<HistoryColumn, 6>& historyColumns()
{
    static const std::array<HistoryColumn, 6> columns = {{
        {"date", "Date", 96},
        {"adt", "Avg. Daily Traffic", 140},
        {"accident", "Crashes", 80},
        {"inspector", "Inspector", 80},
        {"project", "Project", 110},
        {"comments", "Comments", 420},
    }};
    return columns;
}

RoadHistoryModel::RoadHistoryModel(RoadHistory& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history)
{
    data::Cursor& c = history_.cursor();
    for (size_t i = 0; i < historyColumns().size(); ++i) {
        fieldIndex_[i] = c.fieldIndex(QString::fromLatin1(historyColumns()[i].field));
        if (fieldIndex_[i] >= 0)
            fieldDef_[i] = c.fields().at(size_t(fieldIndex_[i]));
    }
}

QString RoadHistoryModel::bindingOf(int column)
{
    if (column < 0 || column >= int(historyColumns().size()))
        return {};
    return QStringLiteral("rdhist.") + QString::fromLatin1(historyColumns()[size_t(column)].field);
}

void RoadHistoryModel::reload()
{
    beginResetModel();
    rows_.clear();
    data::Cursor& c = history_.cursor();
    const int64_t was = c.eof() ? 0 : c.recno();
    for (int64_t recno : history_.rows()) {
        if (!c.go(recno))
            continue;
        Row row;
        row.recno = recno;
        for (size_t i = 0; i < row.values.size(); ++i)
            if (fieldIndex_[i] >= 0)
                row.values[i] = c.value(fieldIndex_[i]);
        rows_.push_back(std::move(row));
    }
    if (was != 0)
        c.go(was);
    endResetModel();
}

void RoadHistoryModel::setEditable(bool on)
{
    if (on == editable_)
        return;
    editable_ = on;
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int64_t RoadHistoryModel::recnoAt(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].recno : 0;
}

int RoadHistoryModel::rowOf(int64_t recno) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].recno == recno)
            return int(i);
    return -1;
}

int RoadHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RoadHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(historyColumns().size());
}

QVariant RoadHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const size_t column = size_t(index.column());
    const data::Value& value = rows_[size_t(index.row())].values[column];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return forms::displayText(value, &fieldDef_[column]);
    case Qt::TextAlignmentRole:
        return value.type() == data::Value::Type::Number ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant RoadHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromLatin1(historyColumns()[size_t(section)].caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RoadHistoryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RoadHistoryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= int(rows_.size()))
        return false;
    const size_t column = size_t(index.column());
    if (fieldIndex_[column] < 0)
        return false;
    const QString binding = bindingOf(index.column());
    const forms::ParsedInput parsed = forms::parseInput(value.toString(), fieldDef_[column], binding);
    if (!parsed.ok()) {
        forms::Notices::instance().show(parsed.error);
        return false;
    }
    Row& row = rows_[size_t(index.row())];
    if (forms::displayText(row.values[column], &fieldDef_[column]) == forms::displayText(*parsed.value, &fieldDef_[column]))
        return true;
    data::Cursor& c = history_.cursor();
    try {
        if (!c.go(row.recno))
            return false;
        c.setValue(fieldIndex_[column], forms::coerceForField(*parsed.value, fieldDef_[column]));
        row.values[column] = c.value(fieldIndex_[column]);
    } catch (const std::exception& e) {
        forms::Notices::instance().show(QString::fromUtf8(e.what()));
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

} // namespace roads
