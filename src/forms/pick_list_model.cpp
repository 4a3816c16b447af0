#include "forms/pick_list_model.h"

#include "forms/field_values.h"

#include "data/cursor.h"
#include "data/data_error.h"

#include <limits>

namespace forms {

namespace {
constexpr int kPage = 64;             // rows read together when a view asks for one
constexpr int kBatch = 512;           // rows counted at a time
constexpr size_t kCacheLimit = 4096;  // rows kept before the cache starts again

// Where a cursor stands, put back when it goes out of scope.
class CursorPlace {
public:
    explicit CursorPlace(data::Cursor& cursor)
        : cursor_(cursor), eof_(cursor.eof()), bof_(cursor.bof()), recno_(cursor.recno())
    {
    }
    ~CursorPlace()
    {
        if (eof_) {
            cursor_.goViewPosition(-1); // past the end, no record current
        } else if (bof_) {
            cursor_.goTop();
            cursor_.skip(-1);
        } else if (cursor_.recno() != recno_) {
            cursor_.go(recno_);
        }
    }
    CursorPlace(const CursorPlace&) = delete;
    CursorPlace& operator=(const CursorPlace&) = delete;

private:
    data::Cursor& cursor_;
    bool eof_;
    bool bof_;
    int64_t recno_;
};
} // namespace

PickListModel::PickListModel(data::Cursor& cursor, std::vector<PickColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns))
{
    for (const PickColumn& c : columns_) {
        const int index = cursor_.fieldIndex(c.field);
        if (index < 0)
            throw data::DataError(data::DataError::Kind::UnknownName,
                                  QStringLiteral("%1 has no column %2").arg(cursor_.tableName(), c.field).toStdString());
        fieldIndexes_.push_back(index);
        const dbf::FieldType t = cursor_.fields().at(size_t(index)).type;
        rightAligned_.push_back(t == dbf::FieldType::Numeric || t == dbf::FieldType::Float
                                || t == dbf::FieldType::Integer || t == dbf::FieldType::Currency
                                || t == dbf::FieldType::Double);
    }
}

int PickListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (rowCount_ < 0) {
        // Counted at once where that reads no record the order has not read; else as shown.
        const bool whole = !cursor_.countReadsRecords();
        const int64_t n = whole ? cursor_.count() : cursor_.countUpTo(kBatch);
        rowCount_ = int(std::min<int64_t>(n, std::numeric_limits<int>::max()));
        complete_ = whole || n < kBatch;
    }
    return rowCount_;
}

bool PickListModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid())
        return false;
    rowCount();
    return !complete_;
}

void PickListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    fetchTo(rowCount_ + kBatch - 1);
}

void PickListModel::fetchTo(int row)
{
    rowCount();
    if (complete_ || row < rowCount_)
        return;
    const int64_t want = std::min<int64_t>(int64_t(row) + kBatch, std::numeric_limits<int>::max());
    const int64_t n = cursor_.countUpTo(want);
    complete_ = n < want;
    if (n > rowCount_) {
        beginInsertRows(QModelIndex(), rowCount_, int(n) - 1);
        rowCount_ = int(n);
        endInsertRows();
    }
    if (afterFetch_)
        afterFetch_();
}

int PickListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

bool PickListModel::goToRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return false;
    return cursor_.goViewPosition(row);
}

const QStringList& PickListModel::rowTexts(int row) const
{
    if (auto it = cache_.find(row); it != cache_.end())
        return it->second;
    if (cache_.size() > kCacheLimit)
        cache_.clear();
    // Painting a row must not move the list's current record: the own-order button leaves the
    // first row current, and a custom hand-back reads the row it was given.
    const CursorPlace place(cursor_);
    // Read the page the row is on, so that scrolling reads each record once.
    const int first = row - row % kPage;
    const int last = std::min(first + kPage, rowCount());
    for (int r = first; r < last; ++r) {
        if (cache_.count(r))
            continue;
        QStringList texts;
        if (cursor_.goViewPosition(r)) {
            for (size_t c = 0; c < fieldIndexes_.size(); ++c) {
                const int f = fieldIndexes_[c];
                texts.append(displayText(cursor_.value(f), &cursor_.fields().at(size_t(f))));
            }
        }
        cache_.emplace(r, std::move(texts));
    }
    return cache_[row];
}

QVariant PickListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QStringList& texts = rowTexts(index.row());
        return index.column() < texts.size() ? texts.at(index.column()) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (rightAligned_[size_t(index.column())] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return {};
}

QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[size_t(section)].label;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void PickListModel::reload()
{
    beginResetModel();
    cache_.clear();
    rowCount_ = -1;
    complete_ = false;
    endResetModel();
}

} // namespace forms
