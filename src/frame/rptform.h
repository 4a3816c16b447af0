#pragma once
// `rptform`: the frame of the report-selection screens and the small dialogs.
//
// Every screen built on it gets the heading `Label1` above a body that the screen fills. A
// report screen also asks for the output controls: the PDF name field `pdffilename` (bound to
// the global of that name) with its button `cmdGetDir`, the output group `cmdopts` with
// `cmdprint`, `cmdscreen` and `cmdexit`, the button `Command3` ("Create File") and, unless the
// screen has no spreadsheet output, `XLSCOM` ("Create XLS File"). Each button sets the output
// target `prtwhere` and runs the screen's report run, runReport(); the run picks its data,
// sets `ReportFileName` and calls output(), which sends that layout by `prtwhere`:
//   "Printer"  through the printer dialog, without preview;
//   "Screen"   in a preview from which the user may print;
//   "PDF"      makepdf() (or makesumpdf() for a run's selection-criteria report);
//   "XLS"      the spreadsheet output `xlsout1`;
//   "Exit"     nothing.
// "Exit" then closes the screen, and so does "Create XLS File" once the spreadsheet is written;
// the other buttons leave it open. A failure to produce the output is told in a message box
// and never shown as success.
//
// The frame is a forms::Screen, so its screens declare tables, bind controls and route keys
// and lookups as every screen does. It is its own window; exec() shows it modal.

#include "forms/screen.h"
#include "frame/rptform_xls.h"
#include "report/document.h"
#include "report/report_source.h"

#include <QString>
#include <functional>
#include <optional>

class QCloseEvent;
class QDialog;
class QLayout;
class QLabel;
class QLineEdit;
class QPrinter;

namespace frame {

class RptForm : public forms::Screen {
    Q_OBJECT
public:
    explicit RptForm(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~RptForm() override;

    // Shows the screen modal and returns when it closes.
    void exec();
    // Tests: called with each screen once exec() has shown it, before it waits for the screen
    // to close (the program leaves it unset), so that a test can work the screen and close it.
    static void setShownHook(std::function<void(RptForm&)> hook);
    // Tests: called with the print preview once it is shown, before it waits for the user (the
    // program leaves it unset), so that a test can look at the preview and close it.
    static void setPreviewShownHook(std::function<void(QDialog&)> hook);

    // ---- the members the screens use ----
    QLabel* Label1 = nullptr;
    QString prtwhere = QStringLiteral("Exit");
    QString ReportFileName = QStringLiteral(" ");
    XlsOut xlsout1;

    // The area between the heading and the output controls, for the screen's own controls. It
    // scrolls when the window is smaller than the controls need.
    QWidget* body() const { return body_; }
    // Below the body, outside its scrolling: what must stay in sight however small the window
    // (a dialog's command buttons, its status line), in the order added.
    void addFooter(QLayout* row);
    void addFooter(QWidget* widget);

    // ---- report screens ----
    struct OutputControls {
        QString internalName;        // names the default PDF file ("RDMAST" -> pdffiles/RDMAST.pdf)
        bool spreadsheet = true;     // offer "Create XLS File"
        bool releasePdfName = true;  // release the global `pdffilename` when the screen closes
    };
    // Adds the output controls and sets the global `pdffilename` to the default PDF file
    // (declaring it when the screen releases it on closing).
    void addOutputControls(const OutputControls& controls);
    QLineEdit* pdfNameField() const { return pdfName_; }
    // Shows the global `pdffilename` in its field again (after a lookup wrote it).
    void refreshPdfName();

    // The data the next output runs over; until a screen sets it, the selected table of the
    // shared set of open tables.
    void setReportData(const report::ReportSource& source) { source_ = source; }
    // Back to the selected table, once the data a run set is gone.
    void clearReportData() { source_.reset(); }
    report::ReportSource reportData() const;

    enum class PdfTarget { Report, SelectionCriteria };
    // Sends the layout named by `ReportFileName` over the report data by `prtwhere`; returns
    // whether the output was produced (false for "Exit", a cancelled dialog or a failure,
    // which has been reported).
    bool output(PdfTarget pdfTarget = PdfTarget::Report);
    // Runs the layout into the PDF named in the PDF name field; the PDF viewer shows it.
    // A blank name or one whose folder does not exist gets "Please Enter a Valid Name of the
    // PDF to Create" and the focus goes to the field.
    bool makepdf();
    // The same into the selection-criteria PDF (see selectionPdfName()).
    bool makesumpdf();

    void redraw() override;

signals:
    void closed();

protected:
    // The screen's report run, the click of `cmdopts`: selects the data, sets ReportFileName
    // and calls output(). Returns whether the output was produced. By default it sends
    // ReportFileName over the report data.
    virtual bool runReport();
    // The preview window; true when it was shown.
    virtual bool showPreview(const report::Document& doc);
    // Where failures are told (a message box through the seams).
    void reportFailure(const QString& text);

    void closeEvent(QCloseEvent* event) override;
    // A screen opens with the focus in its first field, unless it put the focus there itself.
    void showEvent(QShowEvent* event) override;

private:
    void putFieldsFirstInTabOrder();
    void outputClicked(const QString& target);
    void choosePdfFile();
    // Loads the layout named by ReportFileName and runs `run` over the report's data; a fault
    // is shown to the user and gives false.
    bool runReport(const std::function<void(const report::Layout&, const report::ReportSource&)>& run);
    std::optional<report::Document> layOut(const std::function<void(int64_t, int64_t)>& progress = {});
    bool writePdf(const QString& pdfName);
    bool printReport();
    bool previewReport();
    bool exportSpreadsheet();
    void releaseGlobals();

    QWidget* body_ = nullptr;
    QWidget* outputs_ = nullptr;
    QLineEdit* pdfName_ = nullptr;
    std::optional<report::ReportSource> source_;
    bool declaredPdfName_ = false;
    bool released_ = false;
    bool focusedOnce_ = false;
};

// After an output file is written: tells the user where (`what` holds %1 for the path), opens
// it in the desktop's viewer, and when no program could be started says so and logs it.
void showWritten(const QString& what, const QString& path);

} // namespace frame
