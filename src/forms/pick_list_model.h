#pragma once
// A read-only table model over a cursor's view (order, filter, deletion hiding), read on
// demand: only the rows a view asks for are read, a page at a time, and the rows are counted
// only as far as shown (more are fetched as the list scrolls), so a list over a table of
// 100,000 rows opens as fast as one over ten.

#include "forms/pick_list.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

namespace data {
class Cursor;
}

namespace forms {

class PickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Throws data::DataError(UnknownName) for a column the cursor's table does not have.
    PickListModel(data::Cursor& cursor, std::vector<PickColumn> columns, QObject* parent = nullptr);

    // The rows counted so far: all of them where counting reads no more records than the order
    // did; else the first batch, more as the list scrolls.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Counts rows until `row` is among them (a row found by typing, the current record's).
    void fetchTo(int row);
    // Called after more rows were counted (what the cursor had to leave out is told then).
    void setAfterFetch(std::function<void()> hook) { afterFetch_ = std::move(hook); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Makes the cursor's current record the row's record; false when there is no such row.
    bool goToRow(int row) const;
    // Forgets what was read (after the cursor's order or filter changed).
    void reload();

private:
    const QStringList& rowTexts(int row) const;

    data::Cursor& cursor_;
    std::vector<PickColumn> columns_;
    std::vector<int> fieldIndexes_;
    std::vector<bool> rightAligned_;
    mutable int rowCount_ = -1;
    mutable bool complete_ = false;
    std::function<void()> afterFetch_;
    mutable std::unordered_map<int, QStringList> cache_;
};

} // namespace forms
