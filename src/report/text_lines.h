#pragma once
// Where a text breaks into lines at a given width, measured once while the pages are laid out
// so that every output (printer, preview, PDF) draws the same lines a growing element was
// given room for, whatever the device's resolution.

#include "report/layout.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

QFont toQFont(const FontSpec& font);

struct TextLines {
    QStringList lines;     // as printed, without the blanks at which they broke
    double lineHeight = 0; // millimetres from one line's top to the next one's
    double height() const { return lineHeight * lines.size(); }
};

// Breaks at blanks and at the text's own line ends; a word wider than the width breaks
// inside itself. An empty text has no lines.
TextLines breakIntoLines(const QString& text, const FontSpec& font, double widthMm);

} // namespace report
