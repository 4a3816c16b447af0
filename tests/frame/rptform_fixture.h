#pragma once
// What the tests of the report frame, the table listing and the table export share: a current
// folder with a data folder below it, a runtime pointing at it, scripted seams that also print
// to a file when the printer dialog is accepted, the shipped layouts (or a folder of the
// test's own), and readers of the written PDF and spreadsheet files.

#include "frame_test_support.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field.h"
#include "dbf/table_file.h"
#include "forms/notices.h"
#include "forms/seams.h"
#include "report/layout_library.h"
#include "support/pdf_text.h"
#include "support/values.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace rptformtest {

using testsupport::pdfInfo;
using testsupport::pdfShot;
using testsupport::pdfText;
using testsupport::runTool;
using testsupport::txt;

// Scripted seams whose accepted printer dialog sends the pages to a PDF file, so that a test
// can read what was printed.
class PrintingSeams : public forms::ScriptedSeams {
public:
    bool choosePrinter(QWidget* parent, QPrinter& printer) override
    {
        ++printerDialogs;
        if (!ScriptedSeams::choosePrinter(parent, printer))
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        if (dialogChoices)
            dialogChoices(printer);
        return true;
    }
    QString printTo;
    std::function<void(QPrinter&)> dialogChoices; // what the user sets in the dialog (range, copies)
    int printerDialogs = 0;
};

// Rows of the first sheet, cells joined by '|' (numbers as Python prints them).
inline QStringList xlsxRows(const QString& path)
{
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else str(v) for v in row))\n");
    QStringList rows = runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path})
                           .split(QLatin1Char('\n'));
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

class RptFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frametest::application();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        data::TableCatalog::instance().clear();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        globals().set(QStringLiteral("cfsysdrv"), txt(QString()));
        globals().set(QStringLiteral("cfi"), txt(dataFolder() + QLatin1Char('/')));
        globals().set(QStringLiteral("cfcompany"), txt(QStringLiteral("Halvorn County Engineer")));
        auto seams = std::make_unique<PrintingSeams>();
        seams_ = seams.get();
        seams_->printTo = pathIn(QStringLiteral("printed.pdf"));
        forms::Seams::install(std::move(seams));
        forms::Notices::instance().clear();
        report::LayoutLibrary::instance().setFolder(QStringLiteral(ROADOFFICE_SOURCE_DIR "/reports"));
    }
    void TearDown() override
    {
        ws().closeAll();
        forms::Seams::install(nullptr);
        report::LayoutLibrary::instance().setFolder(report::LayoutLibrary::defaultFolder());
        data::Runtime::install(nullptr);
    }

    data::Workspace& ws() { return runtime_.shared(); }
    data::Globals& globals() { return runtime_.globals(); }
    PrintingSeams& seams() { return *seams_; }
    QString folder() const { return dir_.path(); }
    QString dataFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("data")); }
    QString pathIn(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QString dataFile(const QString& name) const { return QDir(dataFolder()).filePath(name); }
    QStringList dataFiles() const { return QDir(dataFolder()).entryList(QDir::Files, QDir::Name); }
    const QStringList& notices() const { return forms::Notices::instance().history(); }

    void makeFolder(const QString& name) { ASSERT_TRUE(QDir(dir_.path()).mkpath(name)); }

    data::Runtime runtime_;

private:
    QTemporaryDir dir_;
    PrintingSeams* seams_ = nullptr;
};

} // namespace rptformtest
