#include "report/text_lines.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

namespace report {

namespace {

// The resolution text is measured at: the PDF writer's, and high enough that hinting moves
// no glyph by a noticeable part of a millimetre on any other device.
constexpr double kMeasureDpi = 600.0;

const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage img(4, 4, QImage::Format_Mono);
        const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return device;
}

} // namespace

QFont toQFont(const FontSpec& font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

TextLines breakIntoLines(const QString& text, const FontSpec& font, double widthMm)
{
    TextLines out;
    const QPaintDevice* device = &measureDevice();
    const QFont f(toQFont(font), device);
    const double pxPerMm = kMeasureDpi / 25.4;
    out.lineHeight = QFontMetricsF(f, device).lineSpacing() / pxPerMm;
    if (text.isEmpty())
        return out;

    // Memo texts end their lines with CR LF, CR or LF; the layout breaks at a line separator.
    QString source = text;
    source.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    source.replace(QLatin1Char('\r'), QChar::LineSeparator);
    source.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(source, f, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    const double width = widthMm * pxPerMm;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = source.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        out.lines << piece;
    }
    layout.endLayout();
    return out;
}

} // namespace report
