#include "frame/graph_wizard.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "forms/seams.h"
#include "report/chart_files.h"
#include "report/report_error.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frame {

report::ChartData chartSheetOf(data::Cursor& table, const QString& headingField, const QStringList& valueFields)
{
    const int heading = table.fieldIndex(headingField);
    std::vector<int> at;
    QStringList columns;
    for (const QString& f : valueFields) {
        at.push_back(table.fieldIndex(f));
        columns << f.toUpper();
    }
    auto missing = [&table](const QString& field) {
        return data::DataError(data::DataError::Kind::UnknownName,
                               QStringLiteral("%1 has no field %2").arg(table.alias(), field).toStdString());
    };
    if (heading < 0)
        throw missing(headingField);
    for (size_t i = 0; i < at.size(); ++i)
        if (at[i] < 0)
            throw missing(valueFields[int(i)]);
    QStringList rows;
    std::vector<std::vector<double>> values;
    for (table.goTop(); !table.eof(); table.skip()) {
        rows << table.value(heading).asText().simplified();
        std::vector<double> row;
        for (int i : at) {
            const data::Value v = table.value(i);
            row.push_back(v.type() == data::Value::Type::Number ? v.asNumber().toDouble() : 0.0);
        }
        values.push_back(std::move(row));
    }
    table.goTop();
    return report::ChartData::fromTable(columns, rows, std::move(values));
}

report::ChartData chartedSheet(const report::ChartData& sheet, const QStringList& columns)
{
    QStringList kept;
    std::vector<int> at;
    for (int c = 0; c < sheet.columns.size(); ++c)
        if (columns.contains(sheet.columns[c])) {
            kept << sheet.columns[c];
            at.push_back(c);
        }
    std::vector<std::vector<double>> values;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        std::vector<double> row;
        for (int c : at)
            row.push_back(sheet.value(r, c));
        values.push_back(std::move(row));
    }
    return report::ChartData::fromTable(kept, sheet.rows, std::move(values));
}

report::ChartLook chartLookOf(const GraphWizardChoices& choices)
{
    report::ChartLook look;
    look.type = choices.type;
    look.seriesFromRows = choices.seriesFromRows;
    if (!choices.title.trimmed().isEmpty())
        look.title = choices.title.trimmed();
    look.categoryAxisTitle = choices.categoryAxisTitle.trimmed();
    look.valueAxisTitle = choices.valueAxisTitle.trimmed();
    look.legend = choices.legend ? report::LegendMode::Shown : report::LegendMode::Hidden;
    return look;
}

namespace {

QRadioButton* radio(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(80);
    return e;
}

} // namespace

GraphWizard::GraphWizard(const QString& name, const report::ChartData& sheet, QWidget* parent)
    : QWizard(parent), name_(name), sheet_(sheet)
{
    setObjectName(QStringLiteral("graphWizard"));
    setWindowTitle(QStringLiteral("Graph Wizard - %1").arg(name));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::HaveHelpButton, false);

    auto* typePage = new QWizardPage(this);
    typePage->setTitle(QStringLiteral("Chart Type"));
    typePage->setSubTitle(QStringLiteral("How the values are drawn."));
    auto* typeColumn = new QVBoxLayout(typePage);
    bars_ = radio(QStringLiteral("&Bars"), "chartBars", typePage);
    stacked_ = radio(QStringLiteral("&Stacked bars"), "chartStacked", typePage);
    lines_ = radio(QStringLiteral("&Lines"), "chartLines", typePage);
    pie_ = radio(QStringLiteral("&Pie"), "chartPie", typePage);
    bars_->setChecked(true);
    for (QRadioButton* b : {bars_, stacked_, lines_, pie_})
        typeColumn->addWidget(b);
    typeColumn->addStretch(1);
    setPage(TypeStep, typePage);

    auto* seriesPage = new QWizardPage(this);
    seriesPage->setTitle(QStringLiteral("Series and Categories"));
    seriesPage->setSubTitle(QStringLiteral("The columns to chart, and whether each row or each column is a series."));
    auto* seriesColumn = new QVBoxLayout(seriesPage);
    seriesColumn->addWidget(new QLabel(QStringLiteral("Columns charted:"), seriesPage));
    columns_ = new QListWidget(seriesPage);
    columns_->setObjectName(QStringLiteral("columns"));
    for (const QString& c : sheet_.columns) {
        auto* item = new QListWidgetItem(c, columns_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    seriesColumn->addWidget(columns_);
    byRows_ = radio(QStringLiteral("Each &row is a series, the columns are the categories"), "seriesRows", seriesPage);
    byColumns_ = radio(QStringLiteral("Each &column is a series, the rows are the categories"), "seriesColumns", seriesPage);
    byRows_->setChecked(true);
    seriesColumn->addWidget(byRows_);
    seriesColumn->addWidget(byColumns_);
    setPage(SeriesStep, seriesPage);

    auto* titlePage = new QWizardPage(this);
    titlePage->setTitle(QStringLiteral("Titles and Legend"));
    titlePage->setSubTitle(QStringLiteral("Left blank, a chart of one series is titled by its name."));
    auto* form = new QFormLayout(titlePage);
    title_ = edit("chartTitle", titlePage);
    categoryTitle_ = edit("categoryTitle", titlePage);
    valueTitle_ = edit("valueTitle", titlePage);
    legend_ = new QCheckBox(QStringLiteral("Show the &legend"), titlePage);
    legend_->setObjectName(QStringLiteral("legend"));
    legend_->setChecked(sheet_.rows.size() > 1);
    form->addRow(QStringLiteral("Chart &title:"), title_);
    form->addRow(QStringLiteral("&Category axis:"), categoryTitle_);
    form->addRow(QStringLiteral("&Value axis:"), valueTitle_);
    form->addRow(QString(), legend_);
    setPage(TitleStep, titlePage);

    auto* chartPage = new QWizardPage(this);
    chartPage->setTitle(QStringLiteral("Chart"));
    chartPage->setFinalPage(true);
    auto* chartColumn = new QVBoxLayout(chartPage);
    view_ = new QChartView(chartPage);
    view_->setObjectName(QStringLiteral("chartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(480, 300);
    chartColumn->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout();
    auto* print = new QPushButton(QStringLiteral("P&rint..."), chartPage);
    print->setObjectName(QStringLiteral("printChart"));
    auto* pdf = new QPushButton(QStringLiteral("Save as P&DF..."), chartPage);
    pdf->setObjectName(QStringLiteral("savePdf"));
    auto* png = new QPushButton(QStringLiteral("Save as PN&G..."), chartPage);
    png->setObjectName(QStringLiteral("savePng"));
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(png);
    buttons->addStretch(1);
    chartColumn->addLayout(buttons);
    notice_ = new QLabel(chartPage);
    notice_->setObjectName(QStringLiteral("chartNotice"));
    notice_->setWordWrap(true);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chartColumn->addWidget(notice_);
    connect(print, &QPushButton::clicked, this, [this] { printChart(); });
    connect(pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(png, &QPushButton::clicked, this, [this] { savePng(); });
    setPage(ChartStep, chartPage);

    resize(720, 560);
}

GraphWizardChoices GraphWizard::choices() const
{
    GraphWizardChoices c;
    c.type = stacked_->isChecked() ? report::ChartType::StackedBars
             : lines_->isChecked() ? report::ChartType::Lines
             : pie_->isChecked()   ? report::ChartType::Pie
                                   : report::ChartType::Bars;
    for (int i = 0; i < columns_->count(); ++i)
        if (columns_->item(i)->checkState() == Qt::Checked)
            c.columns << columns_->item(i)->text();
    c.seriesFromRows = byRows_->isChecked();
    c.title = title_->text();
    c.categoryAxisTitle = categoryTitle_->text();
    c.valueAxisTitle = valueTitle_->text();
    c.legend = legend_->isChecked();
    return c;
}

report::ChartData GraphWizard::chartedData() const
{
    return chartedSheet(sheet_, choices().columns);
}

void GraphWizard::initializePage(int id)
{
    QWizard::initializePage(id);
    if (id == ChartStep)
        showChart();
}

void GraphWizard::showChart()
{
    QChart* old = view_->chart();
    view_->setChart(report::makeChart(chartedData(), chartLookOf(choices())).release());
    delete old;
    notice_->clear();
}

void GraphWizard::tell(const QString& text)
{
    notice_->setText(text);
}

bool GraphWizard::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!forms::Seams::current().choosePrinter(this, printer))
        return false;
    try {
        report::printChart(printer, chartedData(), chartLookOf(choices()));
    } catch (const report::ReportError& e) {
        tell(e.message());
        return false;
    }
    tell(QStringLiteral("The chart was sent to the printer %1.").arg(printer.printerName()));
    return true;
}

bool GraphWizard::savePdf()
{
    QString path = forms::Seams::current().saveFileName(this, QStringLiteral("Save the Chart as PDF"),
                                                        name_ + QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return false;
    // Only a PDF name is written, so the viewer that opens it is the PDF viewer.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        report::writeChartPdf(path, chartedData(), chartLookOf(choices()));
    } catch (const report::ReportError& e) {
        tell(e.message());
        return false;
    }
    tell(QStringLiteral("The chart was saved as %1.").arg(path));
    forms::Seams::current().openDocument(path);
    return true;
}

bool GraphWizard::savePng()
{
    QString path = forms::Seams::current().saveFileName(this, QStringLiteral("Save the Chart as a Picture"),
                                                        name_ + QStringLiteral(".png"), QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    try {
        report::writeChartPng(path, chartedData(), chartLookOf(choices()));
    } catch (const report::ReportError& e) {
        tell(e.message());
        return false;
    }
    tell(QStringLiteral("The chart was saved as %1.").arg(path));
    return true;
}

} // namespace frame
