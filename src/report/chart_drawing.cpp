#include "report/chart_drawing.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPaintDevice>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kLayoutDpi = 96.0;
// Category labels longer than this read better down the side of a chart than under it.
constexpr int kLongLabel = 12;

QFont pixelFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A value axis of whole numbers from 0 to a little above the largest value, on a step of
// 1, 2 or 5 times a power of ten, so that no tick repeats a number and the bar labels fit.
void wholeNumberRange(QValueAxis* axis, double largest)
{
    const double top = std::max(1.0, largest);
    double step = 1;
    for (double decade = 1;; decade *= 10) {
        bool found = false;
        for (double m : {1.0, 2.0, 5.0}) {
            if (top * 1.12 / (m * decade) <= 8) {
                step = m * decade;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    const double upper = std::ceil(top * 1.12 / step) * step;
    axis->setRange(0, upper);
    axis->setTickCount(int(std::lround(upper / step)) + 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

void styleAxis(QAbstractAxis* axis, const QString& title)
{
    axis->setLabelsFont(pixelFont(11));
    axis->setTitleFont(pixelFont(12, true));
    axis->setTitleText(title);
    axis->setTitleVisible(!title.isEmpty());
}

class NothingNote : public QGraphicsSimpleTextItem {
public:
    explicit NothingNote(QChart* chart) : QGraphicsSimpleTextItem(kNothingToChart, chart)
    {
        setFont(pixelFont(14));
        setBrush(QColor(80, 80, 80));
        place(chart);
        QObject::connect(chart, &QChart::geometryChanged, chart, [this, chart] { place(chart); });
    }
    void place(QChart* chart)
    {
        const QRectF r = chart->rect();
        const QRectF b = boundingRect();
        setPos(r.center().x() - b.width() / 2, r.center().y() - b.height() / 2);
    }
};

} // namespace

bool seriesFromRows(const ChartData& data, const ChartLook& look)
{
    if (look.seriesFromRows)
        return *look.seriesFromRows;
    return !(data.columns.size() == 1 && data.rows.size() > 1);
}

std::unique_ptr<QChart> makeChart(const ChartData& sheet, const ChartLook& look)
{
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setMargins(QMargins(6, 6, 6, 6));
    chart->setTitleFont(pixelFont(15, true));
    chart->legend()->setFont(pixelFont(11));

    // Series across categories, whichever way the sheet runs.
    const ChartData data = seriesFromRows(sheet, look) ? sheet : sheet.transposed();
    const QStringList& categories = data.columns;
    const QStringList& series = data.rows;
    double largest = 0;
    double stackedLargest = 0;
    for (int c = 0; c < categories.size(); ++c) {
        double stack = 0;
        for (int s = 0; s < series.size(); ++s) {
            largest = std::max(largest, data.value(s, c));
            stack += std::max(0.0, data.value(s, c));
        }
        stackedLargest = std::max(stackedLargest, stack);
    }

    // Untitled, a chart of one series is titled by it; a ranking with nothing in it still by
    // its one column.
    QString title;
    if (look.title)
        title = *look.title;
    else if (series.size() == 1)
        title = series.first();
    else if (sheet.rows.isEmpty() && sheet.columns.size() == 1)
        title = sheet.columns.first();
    chart->setTitle(title);
    bool showLegend = look.legend == LegendMode::Shown || (look.legend == LegendMode::Automatic && series.size() > 1);

    bool anything = !data.isEmpty();
    if (anything && look.type == ChartType::Pie) {
        auto* pie = new QPieSeries();
        for (int c = 0; c < categories.size(); ++c) {
            double total = 0;
            for (int s = 0; s < series.size(); ++s)
                total += std::max(0.0, data.value(s, c));
            if (total <= 0)
                continue;
            QPieSlice* slice = pie->append(categories[c], total);
            slice->setLabel(QStringLiteral("%1: %2").arg(categories[c]).arg(total));
            slice->setLabelFont(pixelFont(11));
            slice->setLabelVisible(look.valueLabels);
        }
        if (pie->count() == 0) {
            delete pie;
            anything = false;
        } else {
            pie->setPieSize(0.62);
            chart->addSeries(pie);
            showLegend = look.legend != LegendMode::Hidden;
        }
    } else if (anything && look.type == ChartType::Lines) {
        auto* axisX = new QBarCategoryAxis();
        axisX->append(categories);
        auto* axisY = new QValueAxis();
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        for (int s = 0; s < series.size(); ++s) {
            auto* line = new QLineSeries();
            line->setName(series[s]);
            for (int c = 0; c < categories.size(); ++c)
                line->append(c, data.value(s, c));
            line->setPointsVisible(true);
            line->setPointLabelsVisible(look.valueLabels);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsFont(pixelFont(10));
            line->setPointLabelsClipping(false);
            QPen pen = line->pen();
            pen.setWidthF(2.0);
            line->setPen(pen);
            chart->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
        }
        styleAxis(axisX, look.categoryAxisTitle);
        styleAxis(axisY, look.valueAxisTitle);
        wholeNumberRange(axisY, largest);
    } else if (anything) {
        const bool stacked = look.type == ChartType::StackedBars;
        int longest = 0;
        for (const QString& c : categories)
            longest = std::max(longest, int(c.size()));
        const bool across = longest > kLongLabel;
        QAbstractBarSeries* bars = nullptr;
        if (across)
            bars = stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries())
                           : new QHorizontalBarSeries();
        else
            bars = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries()) : new QBarSeries();
        for (int s = 0; s < series.size(); ++s) {
            auto* set = new QBarSet(series[s]);
            for (int c = 0; c < categories.size(); ++c)
                set->append(data.value(s, c));
            set->setLabelFont(pixelFont(10));
            set->setLabelColor(stacked ? Qt::white : Qt::black);
            bars->append(set);
        }
        bars->setLabelsVisible(look.valueLabels);
        bars->setLabelsFormat(QStringLiteral("@value"));
        bars->setLabelsPosition(stacked ? QAbstractBarSeries::LabelsCenter : QAbstractBarSeries::LabelsOutsideEnd);
        chart->addSeries(bars);
        auto* axisCategories = new QBarCategoryAxis();
        // The first group on top when the bars run across, as a ranking is read.
        QStringList shown = categories;
        if (across)
            std::reverse(shown.begin(), shown.end());
        axisCategories->append(shown);
        auto* axisValues = new QValueAxis();
        if (across) {
            // Qt draws the first category at the bottom; the data is reversed to match.
            for (QBarSet* set : bars->barSets()) {
                QList<qreal> v;
                for (int i = 0; i < set->count(); ++i)
                    v.prepend(set->at(i));
                for (int i = 0; i < v.size(); ++i)
                    set->replace(i, v[i]);
            }
        }
        chart->addAxis(axisCategories, across ? Qt::AlignLeft : Qt::AlignBottom);
        chart->addAxis(axisValues, across ? Qt::AlignBottom : Qt::AlignLeft);
        bars->attachAxis(axisCategories);
        bars->attachAxis(axisValues);
        styleAxis(axisCategories, look.categoryAxisTitle);
        styleAxis(axisValues, look.valueAxisTitle);
        wholeNumberRange(axisValues, stacked ? stackedLargest : largest);
    }

    chart->legend()->setVisible(anything && showLegend);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (!anything)
        new NothingNote(chart.get());
    return chart;
}

void paintChart(QPainter& painter, const QRectF& rect, const ChartData& data, const ChartLook& look)
{
    if (rect.isEmpty())
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        painter.save();
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawRect(rect);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Chart unavailable"));
        painter.restore();
        return;
    }
    // Laid out at screen size and scaled onto the device, so fonts and lines keep their
    // proportions on a 1200-dpi PDF page as on a screen.
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : kLayoutDpi;
    const QSizeF layoutSize = rect.size() * (kLayoutDpi / dpi);
    QGraphicsScene scene;
    QChart* chart = makeChart(data, look).release();
    scene.addItem(chart); // the scene owns it now
    chart->setGeometry(QRectF(QPointF(0, 0), layoutSize));
    scene.setSceneRect(QRectF(QPointF(0, 0), layoutSize));
    scene.render(&painter, rect, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

} // namespace report
