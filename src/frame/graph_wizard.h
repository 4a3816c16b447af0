#pragma once
// The graph wizard: charts a table (the chart cursor a screen made current) in four steps:
// the chart type (bars, stacked bars, lines, pie), the series and categories (which value
// columns, and whether each row or each column is a series), the titles and the legend, and
// the chart itself, which can be printed (through the printer dialog) or saved as a PDF file
// or a PNG picture (through the file dialog). An empty table gives a chart that says there is
// nothing to chart. What it produced is told on its last step.

#include "report/chart_data.h"
#include "report/chart_drawing.h"

#include <QWizard>

class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace data {
class Cursor;
}

namespace frame {

struct GraphWizardChoices {
    report::ChartType type = report::ChartType::Bars;
    QStringList columns;        // the value columns charted, in the table's order
    bool seriesFromRows = true; // each row a series across the columns, or each column across the rows
    QString title;              // empty: the only series' name
    QString categoryAxisTitle;
    QString valueAxisTitle;
    bool legend = true;
};

// The sheet of a table: each row of `table` (in its order, under its filter) a row headed by
// `headingField`, one column per field of `valueFields`, headed by the field's name in
// capitals. Throws data::DataError(UnknownName) for a field the table lacks.
report::ChartData chartSheetOf(data::Cursor& table, const QString& headingField, const QStringList& valueFields);

// The sheet with only the chosen columns, in its own order.
report::ChartData chartedSheet(const report::ChartData& sheet, const QStringList& columns);
report::ChartLook chartLookOf(const GraphWizardChoices& choices);

class GraphWizard : public QWizard {
    Q_OBJECT
public:
    // `name` names the table charted (the chart cursor), shown in the window title.
    GraphWizard(const QString& name, const report::ChartData& sheet, QWidget* parent = nullptr);

    enum Step { TypeStep, SeriesStep, TitleStep, ChartStep };

    GraphWizardChoices choices() const;
    // The chart as the last step shows it (the sheet's chosen columns, the chosen look).
    report::ChartData chartedData() const;
    QChartView* chartView() const { return view_; }

    bool printChart();
    bool savePdf();
    bool savePng();

protected:
    void initializePage(int id) override;

private:
    void showChart();
    void tell(const QString& text);

    QString name_;
    report::ChartData sheet_;
    QRadioButton* bars_ = nullptr;
    QRadioButton* stacked_ = nullptr;
    QRadioButton* lines_ = nullptr;
    QRadioButton* pie_ = nullptr;
    QListWidget* columns_ = nullptr;
    QRadioButton* byRows_ = nullptr;
    QRadioButton* byColumns_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* categoryTitle_ = nullptr;
    QLineEdit* valueTitle_ = nullptr;
    QCheckBox* legend_ = nullptr;
    QChartView* view_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace frame
