#pragma once
// `oh1sum`, "Total Crashes By Day Of Week Graph": charts the day-of-week counts of the summary
// table `oh1sum` (opened from the data folder while the screen is open) through the graph
// wizard. "Generate Graph" reads `sortby` and the seven day counters of every row into a new
// chart cursor with a name of its own and runs the wizard over it; the chart the wizard
// finishes with is shown in the screen's chart control `OCHART`. An empty summary table gives
// a chart that says there is nothing to chart. A window of its own, not modal.
//
// `oh1sum2` ("OH1SUM") is a chart window and nothing more: its chart control shows an empty
// chart.

#include "forms/screen.h"
#include "frame/graph_wizard.h"
#include "report/chart_data.h"

#include <QPointer>

class QChartView;


namespace crashes {

// A chart cursor: the rows a press of "Generate Graph" read, under a name no other has.
struct ChartCursor {
    QString name;
    report::ChartData sheet;
};

// `sortby`, `su` ... `sa` of every row of `summary`, named by `number` ("Query1", "Query2").
ChartCursor dayOfWeekChartCursor(data::Cursor& summary, int number);

class DayOfWeekGraphScreen : public forms::Screen {
    Q_OBJECT
public:
    explicit DayOfWeekGraphScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);

    // What the last press made, and its wizard while it is open.
    const ChartCursor& lastCursor() const { return cursor_; }
    frame::GraphWizard* wizard() const { return wizard_; }
    QChartView* chartView() const { return chart_; }

    void generateGraph();

private:
    QChartView* chart_ = nullptr;
    ChartCursor cursor_;
    int made_ = 0;
    QPointer<frame::GraphWizard> wizard_;
};

class EmptyChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit EmptyChartWindow(QWidget* parent = nullptr);
};

} // namespace crashes
