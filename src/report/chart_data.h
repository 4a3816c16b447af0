#pragma once
// The data sheet of a chart as the program hands it over in a chart text: tab-separated
// lines ended by CR LF (a bare LF is taken too). The first line holds the column headings
// after its first cell; each further line a row heading and the row's values. A cell that is
// not a number counts as 0; missing cells of a short line count as 0. Headings are shown
// with their blanks run together (a key padded at a fixed width reads as words).

#include <QString>
#include <QStringList>
#include <vector>

namespace report {

struct ChartData {
    QStringList columns;
    QStringList rows;
    std::vector<std::vector<double>> values; // values[row][column]

    bool isEmpty() const { return rows.isEmpty() || columns.isEmpty(); }
    double value(int row, int column) const { return values[size_t(row)][size_t(column)]; }

    static ChartData fromText(const QString& text);
    // Each row of `values` as wide as `columns`.
    static ChartData fromTable(const QStringList& columns, const QStringList& rows,
                               std::vector<std::vector<double>> values);
    // The rows become the columns and the columns the rows.
    ChartData transposed() const;
};

} // namespace report
