#pragma once
// The rows of the history grid: the history rows of the shown road section, one column per
// design column of the grid. Cells take input only while the screen is editing; what is typed
// is checked against its field (a value that does not fit is refused with a notice) and held
// as a pending change of the history table until the screen stores or reverts.

#include "data/value.h"
#include "dbf/field.h"

#include <QAbstractTableModel>
#include <array>
#include <vector>

namespace roads {

class RoadHistory;

struct HistoryColumn {
    const char* field;
    const char* caption;
    int width; // design width, device-independent pixels
};

// Column1..Column6 of the grid, in design order.
const std::array<HistoryColumn, 6>& historyColumns();

class RoadHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RoadHistoryModel(RoadHistory& history, QObject* parent = nullptr);

    // Reads the shown section's rows again.
    void reload();
    void setEditable(bool on);
    bool editable() const { return editable_; }

    // Record number of a grid row (0 when out of range) and the grid row of a record (-1).
    int64_t recnoAt(int row) const;
    int rowOf(int64_t recno) const;
    // `rdhist.` and the field of a design column.
    static QString bindingOf(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Row {
        int64_t recno = 0;
        std::array<data::Value, 6> values;
    };

    RoadHistory& history_;
    std::array<int, 6> fieldIndex_{};
    std::array<dbf::FieldDef, 6> fieldDef_{};
    std::vector<Row> rows_;
    bool editable_ = false;
};

} // namespace roads
