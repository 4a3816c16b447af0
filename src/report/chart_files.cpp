#include "report/chart_files.h"

#include "report/replacing_file.h"
#include "report/report_error.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

// The chart inside a margin of the page or picture.
QRectF chartArea(const QRectF& page, double margin)
{
    return page.adjusted(margin, margin, -margin, -margin);
}

} // namespace

void writeChartPdf(const QString& path, const ChartData& data, const ChartLook& look, const QString& creator)
{
    ReplacingFile file(path, QStringLiteral("PDF file"), QStringLiteral(".pdf"));
    {
        QPdfWriter writer(file.tempPath());
        writer.setResolution(300);
        writer.setCreator(creator);
        writer.setTitle(look.title.value_or(QString()));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(ReportError::Kind::Output, QStringLiteral("The PDF file %1 could not be started").arg(path));
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        paintChart(painter, chartArea(page, 0.5 * writer.resolution()), data, look);
        if (!painter.end())
            throw ReportError(ReportError::Kind::Output, QStringLiteral("The PDF file %1 could not be finished").arg(path));
    }
    file.commit();
}

void writeChartPng(const QString& path, const ChartData& data, const ChartLook& look)
{
    ReplacingFile file(path, QStringLiteral("picture"), QStringLiteral(".png"));
    // A picture for a document or a slide: 1600 by 1000 pixels at 200 dots to the inch.
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(200 / 0.0254));
    image.setDotsPerMeterY(int(200 / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChart(painter, chartArea(QRectF(image.rect()), 24), data, look);
    }
    if (!image.save(file.tempPath(), "PNG"))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The picture %1 could not be written").arg(path));
    file.commit();
}

void printChart(QPrinter& printer, const ChartData& data, const ChartLook& look)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The chart could not be started on the printer"));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    paintChart(painter, QRectF(QPointF(0, 0), page.size()), data, look);
    if (!painter.end())
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The chart could not be finished on the printer"));
}

} // namespace report
