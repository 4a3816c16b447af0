// The graph wizard over a small table: the sheet read from the table, each step's choices
// reaching the chart it shows, the chart saved as PDF and PNG (where it went told on the last
// step, a cancelled dialog writing nothing), and an empty table charted as nothing to chart.
#include "frame/graph_wizard.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "support/application.h"
#include "support/data_folder_fixture.h"
#include "support/pdf_text.h"
#include "support/screen_pictures.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QListWidget>
#include <QPieSeries>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using frame::GraphWizard;

class GraphWizardTest : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        DataFolderFixture::SetUp();
        create(QStringLiteral("daycount"), {dbf::FieldDef::character("sortby", 40), dbf::FieldDef::numeric("su", 6),
                                            dbf::FieldDef::numeric("mo", 6), dbf::FieldDef::numeric("tu", 6)});
        auto c = openCursor(QStringLiteral("daycount"), data::Buffering::Row);
        addRecord(*c, {{"sortby", data::Value::text(QStringLiteral("MAIN ST"))}, {"su", data::Value::number(3)},
                       {"mo", data::Value::number(1)}, {"tu", data::Value::number(0)}});
        addRecord(*c, {{"sortby", data::Value::text(QStringLiteral("SR 7   -OAK RD"))}, {"su", data::Value::number(0)},
                       {"mo", data::Value::number(4)}, {"tu", data::Value::number(2)}});
    }
    report::ChartData sheet()
    {
        data::Cursor& table = workspace().openPath(QStringLiteral("daycount"), tablePath(QStringLiteral("daycount")));
        return frame::chartSheetOf(table, QStringLiteral("sortby"),
                                   {QStringLiteral("su"), QStringLiteral("mo"), QStringLiteral("tu")});
    }
    template <class T>
    static T* child(GraphWizard& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void toTheChart(GraphWizard& w)
    {
        w.show();
        while (w.currentId() != GraphWizard::ChartStep)
            w.next();
    }
};

TEST_F(GraphWizardTest, TheSheetIsTheTablesRowsAndValueColumns)
{
    const report::ChartData s = sheet();
    EXPECT_EQ(s.columns, (QStringList{"SU", "MO", "TU"}));
    EXPECT_EQ(s.rows, (QStringList{"MAIN ST", "SR 7 -OAK RD"}));
    EXPECT_EQ(s.values, (std::vector<std::vector<double>>{{3, 1, 0}, {0, 4, 2}}));
    data::Cursor& table = workspace().cursor(QStringLiteral("daycount"));
    EXPECT_THROW(frame::chartSheetOf(table, QStringLiteral("sortby"), {QStringLiteral("we")}), data::DataError);
}

TEST_F(GraphWizardTest, EachStepsChoicesShapeTheChartItShows)
{
    GraphWizard w(QStringLiteral("Query1"), sheet());
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Query1")));
    toTheChart(w);
    // The defaults: grouped bars, each row a series across the days, a legend for the two.
    QChart* chart = w.chartView()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->type(), QAbstractSeries::SeriesTypeBar);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[1]->label(), QStringLiteral("SR 7 -OAK RD"));
    EXPECT_EQ(bars->barSets()[1]->at(1), 4);
    EXPECT_TRUE(chart->legend()->isVisible());

    // Back to the start: stacked bars of two days, each day a series across the roads, titled.
    w.restart();
    child<QRadioButton>(w, "chartStacked")->setChecked(true);
    w.next();
    child<QListWidget>(w, "columns")->item(2)->setCheckState(Qt::Unchecked);
    child<QRadioButton>(w, "seriesColumns")->setChecked(true);
    w.next();
    child<QLineEdit>(w, "chartTitle")->setText(QStringLiteral("Crashes by Day"));
    child<QLineEdit>(w, "valueTitle")->setText(QStringLiteral("Crash reports"));
    child<QCheckBox>(w, "legend")->setChecked(false);
    w.next();
    chart = w.chartView()->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("Crashes by Day"));
    ASSERT_EQ(chart->series().size(), 1);
    bars = qobject_cast<QAbstractBarSeries*>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->type(), QAbstractSeries::SeriesTypeStackedBar);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), QStringLiteral("SU"));
    EXPECT_EQ(bars->barSets()[1]->label(), QStringLiteral("MO"));
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_EQ(w.chartedData().columns, (QStringList{"SU", "MO"}));

    // A pie of the day totals of every road, of the two days still chosen.
    w.restart();
    child<QRadioButton>(w, "chartPie")->setChecked(true);
    child<QRadioButton>(w, "seriesRows")->setChecked(true);
    toTheChart(w);
    auto* pie = qobject_cast<QPieSeries*>(w.chartView()->chart()->series().first());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices()[0]->label(), QStringLiteral("SU: 3"));
    EXPECT_EQ(pie->slices()[1]->value(), 5);
}

TEST_F(GraphWizardTest, TheChartIsSavedAsPdfOrPngAndTheLastStepSaysWhere)
{
    GraphWizard w(QStringLiteral("Query1"), sheet());
    w.show();
    w.next();
    w.next();
    child<QLineEdit>(w, "chartTitle")->setText(QStringLiteral("Crashes by Day of Week"));
    w.next();
    auto* notice = child<QLabel>(w, "chartNotice");
    const QString pdf = QDir(folder()).filePath(QStringLiteral("week"));
    const QString png = QDir(folder()).filePath(QStringLiteral("week.png"));
    seams().fileNames = {pdf, png, QString()};
    ASSERT_TRUE(w.savePdf()) << notice->text().toStdString();
    EXPECT_EQ(notice->text(), QStringLiteral("The chart was saved as %1.pdf.").arg(pdf));
    EXPECT_EQ(seams().openedDocuments, QStringList{pdf + QStringLiteral(".pdf")}) << "only a .pdf name is written";
    const QString text = testsupport::pdfText(pdf + QStringLiteral(".pdf"));
    for (const char* expected : {"Crashes by Day of Week", "MAIN ST", "SR 7 -OAK RD", "SU", "MO", "TU"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    ASSERT_TRUE(w.savePng()) << notice->text().toStdString();
    EXPECT_EQ(notice->text(), QStringLiteral("The chart was saved as %1.").arg(png));
    const QImage picture(png);
    EXPECT_EQ(picture.size(), QSize(1600, 1000));
    // The chart and the wizard for a person to look at, beside the other screens' pictures.
    if (qEnvironmentVariableIsSet("ROADOFFICE_SHOTS"))
        QFile::copy(png, QDir(qEnvironmentVariable("ROADOFFICE_SHOTS")).filePath(QStringLiteral("wizard-chart.png")));
    testsupport::savePicture(w, folder(), QStringLiteral("wizard"));
    // A cancelled file dialog writes nothing and says nothing new.
    EXPECT_FALSE(w.savePdf());
    EXPECT_EQ(notice->text(), QStringLiteral("The chart was saved as %1.").arg(png));
    // A folder that is not there is told, not written.
    seams().fileNames = {QDir(folder()).filePath(QStringLiteral("no such folder/week.pdf"))};
    EXPECT_FALSE(w.savePdf());
    EXPECT_FALSE(notice->text().startsWith(QStringLiteral("The chart was saved"))) << notice->text().toStdString();
    EXPECT_FALSE(notice->text().isEmpty());
    // A cancelled printer dialog prints nothing.
    seams().printerAccepted = false;
    EXPECT_FALSE(w.printChart());
}

TEST_F(GraphWizardTest, AnEmptyTableGivesAChartThatSaysThereIsNothingToChart)
{
    GraphWizard w(QStringLiteral("Query2"), report::ChartData::fromTable({"SU", "MO"}, {}, {}));
    toTheChart(w);
    QChart* chart = w.chartView()->chart();
    EXPECT_TRUE(chart->series().isEmpty());
    QStringList texts;
    for (QGraphicsItem* item : chart->childItems())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            texts << t->text();
    EXPECT_EQ(texts, QStringList{report::kNothingToChart});
    const QString pdf = QDir(folder()).filePath(QStringLiteral("empty.pdf"));
    seams().fileNames = {pdf};
    ASSERT_TRUE(w.savePdf());
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(report::kNothingToChart));
}

} // namespace
