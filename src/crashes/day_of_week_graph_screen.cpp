#include "crashes/day_of_week_graph_screen.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "forms/notices.h"
#include "frame/graph_wizard.h"
#include "report/chart_drawing.h"

#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QVBoxLayout>

namespace crashes {

namespace {

const QStringList kDayFields = {QStringLiteral("su"), QStringLiteral("mo"), QStringLiteral("tu"), QStringLiteral("we"),
                                QStringLiteral("th"), QStringLiteral("fr"), QStringLiteral("sa")};

// A chart control: the chart scaled to the control with its proportions kept.
QChartView* chartControl(QWidget* parent)
{
    auto* view = new QChartView(parent);
    view->setObjectName(QStringLiteral("OCHART"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 260);
    return view;
}

void showChart(QChartView* view, std::unique_ptr<QChart> chart)
{
    QChart* old = view->chart();
    view->setChart(chart.release());
    delete old;
}

} // namespace

ChartCursor dayOfWeekChartCursor(data::Cursor& summary, int number)
{
    return {QStringLiteral("Query%1").arg(number),
            frame::chartSheetOf(summary, QStringLiteral("sortby"), kDayFields)};
}

DayOfWeekGraphScreen::DayOfWeekGraphScreen(QWidget* parent, data::Workspace* workspace) : forms::Screen(parent, workspace)
{
    setObjectName(QStringLiteral("oh1sum"));
    setWindowTitle(QStringLiteral("Total Crashes By Day Of Week Graph"));
    declareTable({QStringLiteral("oh1sum"), QStringLiteral("oh1sum"), QString(), QString()});
    auto* column = new QVBoxLayout(this);
    chart_ = chartControl(this);
    report::ChartLook look;
    look.title = windowTitle();
    showChart(chart_, report::makeChart({}, look));
    column->addWidget(chart_, 1);
    auto* generate = new QPushButton(QStringLiteral("Generate Graph"), this);
    generate->setObjectName(QStringLiteral("Command1"));
    column->addWidget(generate, 0, Qt::AlignHCenter);
    connect(generate, &QPushButton::clicked, this, &DayOfWeekGraphScreen::generateGraph);
    load();
    resize(760, 520);
}

void DayOfWeekGraphScreen::generateGraph()
{
    data::Cursor* summary = workspace().find(QStringLiteral("oh1sum"));
    if (!summary) {
        forms::Notices::instance().show(QStringLiteral("The summary table oh1sum is not open"));
        return;
    }
    try {
        cursor_ = dayOfWeekChartCursor(*summary, ++made_);
    } catch (const data::DataError& e) {
        forms::Notices::instance().show(QString::fromStdString(e.what()));
        return;
    }
    if (wizard_)
        wizard_->close();
    wizard_ = new frame::GraphWizard(cursor_.name, cursor_.sheet, this);
    wizard_->setAttribute(Qt::WA_DeleteOnClose);
    connect(wizard_, &QWizard::accepted, this, [this, w = wizard_.data()] {
        showChart(chart_, report::makeChart(w->chartedData(), frame::chartLookOf(w->choices())));
    });
    wizard_->open();
}

EmptyChartWindow::EmptyChartWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("oh1sum2"));
    setWindowTitle(QStringLiteral("OH1SUM"));
    auto* column = new QVBoxLayout(this);
    auto* view = chartControl(this);
    showChart(view, std::make_unique<QChart>());
    column->addWidget(view);
    resize(640, 420);
}

} // namespace crashes
