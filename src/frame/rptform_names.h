#pragma once
// The names the report screens' outputs are made of: the default PDF file of each report
// screen, the criteria report's PDF name, the spreadsheet data alias in proper case, and the
// test of a PDF name before anything is written.

#include <QString>

namespace frame {

// The internal name of a report screen by its menu id ("selrdmast" -> "RDMAST"); empty for a
// screen that has none.
QString reportInternalName(const QString& screenId);
// The default PDF file of a report screen: "pdffiles" under the current folder, named by the
// internal name with ".pdf" ("<current>/pdffiles/RDMAST.pdf"). The folder is never created.
QString defaultPdfFile(const QString& internalName);

// The PDF of a run's selection-criteria report: surrounding blanks removed, the name's last
// four characters (normally ".pdf") replaced by "-sel.pdf" ("C:\OUT\REPORT" -> "C:\OUT\RE-sel.pdf").
// A file name of four characters or fewer that does not end in ".pdf" keeps them all and gets
// "-sel.pdf" added, so no name loses its folder or all of itself.
QString selectionPdfName(const QString& pdfName);

// The file-system path a PDF name stands for (a Windows-style name is mapped, a relative one
// is taken from the current folder), or empty when the name is blank or its folder does not
// exist.
QString usablePdfPath(const QString& pdfName);
// The folder of a PDF name that does not exist (file-system path); empty when it exists or the
// name has none.
QString missingPdfFolder(const QString& pdfName);

} // namespace frame
