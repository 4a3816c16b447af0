/*
 * Builds a chart's data sheet from tab-separated text or from ready lists, and can swap its rows
 * and columns. Both builders make `values` a full rectangle, one entry per heading, because
 * value() checks no bounds and transposed() reads every cell.
 */
#include "report/chart_data.h"

namespace report {

ChartData ChartData::fromText(const QString& text)
{
    ChartData data;
    QStringList lines = text.split(QLatin1Char('\n'));
    // Done before trailing lines are dropped, so that a last line holding only a CR counts as
    // empty.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Only empty lines at the end go; one in the middle becomes a row of zeros with a blank
    // heading.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return data;
    QStringList heading = lines.takeFirst().split(QLatin1Char('\t'));
    heading.removeFirst();
    for (QString& column : heading)
        column = column.simplified();
    data.columns = heading;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        data.rows << cells.first().simplified();
        std::vector<double> row(size_t(data.columns.size()), 0.0);
        // With two columns, "x", tab, "5" gives 5 and 0; cells beyond the last column are ignored.
        for (int c = 0; c < data.columns.size() && c + 1 < cells.size(); ++c) {
            bool ok = false;
            const double v = cells[c + 1].trimmed().toDouble(&ok);
            row[size_t(c)] = ok ? v : 0.0;
        }
        data.values.push_back(std::move(row));
    }
    return data;
}

ChartData ChartData::fromTable(const QStringList& columns, const QStringList& rows,
                               std::vector<std::vector<double>> values)
{
    ChartData data;
    data.columns = columns;
    data.rows = rows;
    values.resize(size_t(rows.size()));
    for (auto& row : values)
        row.resize(size_t(columns.size()), 0.0);
    data.values = std::move(values);
    return data;
}

ChartData ChartData::transposed() const
{
    ChartData t;
    t.columns = rows;
    t.rows = columns;
    t.values.assign(size_t(columns.size()), std::vector<double>(size_t(rows.size()), 0.0));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            t.values[size_t(c)][size_t(r)] = value(r, c);
    return t;
}

} // namespace report
