/*
 * Carries a report screen from a click on an output button to the finished output. The click
 * stores the target in prtwhere and calls the virtual runReport(), which by default goes on to
 * output(), where the PDF, spreadsheet, printer or preview path is chosen. Printing and preview
 * lay out the whole document first, while a PDF is written straight from the layout and its data.
 * The PDF name is held both in its field and in a global, kept in step until releaseGlobals() ends
 * the link on closing or destruction.
 */
#include "frame/rptform.h"

#include "frame/error_log.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "forms/focus_hint_line.h"
#include "forms/notice_bar.h"
#include "forms/notices.h"
#include "forms/screen_style.h"
#include "forms/seams.h"
#include "forms/window_fit.h"
#include "frame/rptform_names.h"
#include "frame/rptform_progress.h"
#include "report/layout_library.h"
#include "report/page_painter.h"
#include "report/paginator.h"
#include "report/pdf_output.h"
#include "report/report_error.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace frame {

namespace {

// Serves both as the name of the global and as the object name of the field that shows it.
const QString kPdfNameVariable = QStringLiteral("pdffilename");
const QString kInvalidPdfName = QStringLiteral("Please Enter a Valid Name of the PDF to Create");
const QString kRunsTheReport = QStringLiteral("Runs the Report");

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog an auto-default button can be pressed by Enter in a field; turning this off
    // keeps Enter from starting a run.
    b->setAutoDefault(false);
    if (!tip.isEmpty()) {
        b->setToolTip(tip);
        b->setStatusTip(tip);
    }
    return b;
}

// The criteria scroll when the window is smaller than they need (a small screen), yet a window
// opens at their whole size wherever the screen has room for it.
class BodyScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own size hint, which would open a tall set of criteria already
    // scrolled. The base hint is used only while no widget is set.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

// The function-local static is built on first use, and the one hook serves all screens. An empty
// function means no hook is set.
std::function<void(RptForm&)>& shownHook()
{
    static std::function<void(RptForm&)> hook;
    return hook;
}

std::function<void(QDialog&)>& previewShownHook()
{
    static std::function<void(QDialog&)> hook;
    return hook;
}

} // namespace

RptForm::RptForm(QWidget* parent, data::Workspace* workspace) : forms::Screen(parent, workspace)
{
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    Label1 = new QLabel(QStringLiteral("Report Selection"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    forms::style::makeHeading(Label1);
    layout->addWidget(Label1);
    auto* scroll = new BodyScroll(this);
    body_ = forms::style::makeScrollingBody(scroll);
    // The stretch gives the spare height to the criteria, while footers added later have none and
    // keep their own height.
    layout->addWidget(scroll, 1);
}

RptForm::~RptForm()
{
    // Covers a screen destroyed without being closed; after a close the released_ flag makes this
    // a no-op.
    releaseGlobals();
}

void RptForm::setShownHook(std::function<void(RptForm&)> hook)
{
    shownHook() = std::move(hook);
}

void RptForm::setPreviewShownHook(std::function<void(QDialog&)> hook)
{
    previewShownHook() = std::move(hook);
}

void RptForm::addFooter(QLayout* row)
{
    // The cast relies on the QVBoxLayout that the constructor installs, so a screen must not
    // replace the outer layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void RptForm::addFooter(QWidget* widget)
{
    static_cast<QVBoxLayout*>(layout())->addWidget(widget);
}

void RptForm::exec()
{
    setWindowModality(Qt::ApplicationModal);
    // A screen already on show keeps its size and gets no second fitting.
    if (!isVisible()) {
        // The notice strip the screen gets at its foot counts towards the size it opens at.
        if (!findChild<forms::NoticeBar*>(QString(), Qt::FindDirectChildrenOnly))
            addFooter(new forms::NoticeBar(this));
        forms::fitIntoAvailableArea(this);
    }
    QEventLoop loop;
    // Connected before show() and the hook, so that no close after this point goes unnoticed by
    // the loop.
    connect(this, &RptForm::closed, &loop, &QEventLoop::quit);
    show();
    if (shownHook())
        shownHook()(*this);
    // The hook may have closed the screen already. Its quit() would then have reached a loop that
    // was not running and had no effect, and exec() would wait for a signal that has already
    // passed.
    if (isVisible())
        loop.exec();
}

void RptForm::showEvent(QShowEvent* event)
{
    forms::Screen::showEvent(event);
    // Only the first show places the focus; a later one leaves it where the user had it.
    if (focusedOnce_)
        return;
    focusedOnce_ = true;
    // Comes before the search below, which walks the same focus chain.
    putFieldsFirstInTabOrder();
    if (QWidget* focused = focusWidget(); focused && body_->isAncestorOf(focused))
        return;
    // Takes the first field that Tab could reach, passing over disabled and hidden ones. The walk
    // ends at the first widget outside the body, so a body without such a field leaves the focus
    // alone.
    for (QWidget* w = body_->nextInFocusChain(); w && w != body_ && body_->isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void RptForm::putFieldsFirstInTabOrder()
{
    // Controls below the fields (SAVE and REVERT, the notice strip's button) are made before the
    // fields a screen adds, so Tab would reach them first; they follow the fields in the order
    // they already have among themselves.
    QList<QWidget*> fields, below;
    // The chain is a ring through the window, so the walk ends when it is back at the screen. Both
    // lists are filled before anything is moved, since setTabOrder() changes the chain being
    // walked.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !isAncestorOf(w))
            continue;
        (body_->isAncestorOf(w) ? fields : below).append(w);
    }
    if (fields.isEmpty())
        return;
    QWidget* last = fields.back();
    // Each control is hung behind the one before it: with fields A, B and controls SAVE, REVERT
    // the calls are (B, SAVE) and (SAVE, REVERT), giving A, B, SAVE, REVERT.
    for (QWidget* w : below) {
        setTabOrder(last, w);
        last = w;
    }
}

void RptForm::redraw()
{
    forms::Screen::redraw();
    // The PDF name field is connected by hand in addOutputControls() and not through bind(), so it
    // needs its own refresh.
    refreshPdfName();
}

void RptForm::addOutputControls(const OutputControls& controls)
{
    // The controls are made once; a second call changes nothing, not even the default PDF name.
    if (outputs_)
        return;
    outputs_ = new QWidget(this);
    outputs_->setObjectName(QStringLiteral("outputs"));
    auto* column = new QVBoxLayout(outputs_);
    column->setContentsMargins(0, 0, 0, 0);
    // A rule sets the outputs apart from the screen's own criteria above them.
    auto* rule = new QFrame(outputs_);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);

    auto* pdfRow = new QHBoxLayout;
    QPushButton* getDir = makeButton(outputs_, "cmdGetDir", QStringLiteral("&PDF File to be Created"));
    pdfName_ = new QLineEdit(outputs_);
    pdfName_->setObjectName(kPdfNameVariable);
    pdfRow->addWidget(getDir);
    pdfRow->addWidget(pdfName_, 1);
    column->addLayout(pdfRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* createFile = makeButton(outputs_, "Command3", QStringLiteral("&Create File"), kRunsTheReport);
    buttons->addWidget(createFile);
    // Stays nullptr on a screen without spreadsheet output, which is why its connection below is
    // conditional.
    QPushButton* xls = nullptr;
    if (controls.spreadsheet) {
        xls = makeButton(outputs_, "XLSCOM", QStringLiteral("&Create XLS File"), kRunsTheReport);
        buttons->addWidget(xls);
    }
    buttons->addStretch(1);
    auto* group = new QFrame(outputs_);
    group->setObjectName(QStringLiteral("cmdopts"));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    QPushButton* print = makeButton(group, "cmdprint", QStringLiteral("&Printer"));
    QPushButton* screen = makeButton(group, "cmdscreen", QStringLiteral("&Screen"));
    QPushButton* exit = makeButton(group, "cmdexit", QStringLiteral("E&xit"));
    groupLayout->addWidget(print);
    groupLayout->addWidget(screen);
    groupLayout->addWidget(exit);
    buttons->addWidget(group);
    column->addLayout(buttons);
    addFooter(outputs_);
    // The focused criterion's hint ("Press F10 or RIGHT MOUSE CLICK for Popup of Townships"),
    // below the scrolling criteria so that it shows however small the window.
    addFooter(new forms::FocusHintLine(this));

    // The field shows the global and every edit goes back into it, so a run reads what the
    // user sees and a lookup's answer shows after a redraw.
    const QString initial = defaultPdfFile(controls.internalName);
    // A declared global is removed again by releaseGlobals(), which goes by declaredPdfName_. One
    // that is merely set stays behind after the screen closes, for whoever reads it next.
    if (controls.releasePdfName) {
        globals().declare(kPdfNameVariable, data::Value::text(initial));
        declaredPdfName_ = true;
    } else {
        globals().set(kPdfNameVariable, data::Value::text(initial));
    }
    // Filled before the signal is connected, as the global already holds this text.
    pdfName_->setText(initial);
    connect(pdfName_, &QLineEdit::textChanged, this,
            [this](const QString& text) {
                // The field outlives the global: a text change after the release must not write
                // the variable again.
                if (!released_)
                    globals().set(kPdfNameVariable, data::Value::text(text));
            });

    connect(getDir, &QPushButton::clicked, this, [this] { choosePdfFile(); });
    connect(createFile, &QPushButton::clicked, this, [this] { outputClicked(QStringLiteral("PDF")); });
    if (xls)
        connect(xls, &QPushButton::clicked, this, [this] { outputClicked(QStringLiteral("XLS")); });
    connect(print, &QPushButton::clicked, this, [this] { outputClicked(QStringLiteral("Printer")); });
    connect(screen, &QPushButton::clicked, this, [this] { outputClicked(QStringLiteral("Screen")); });
    connect(exit, &QPushButton::clicked, this, [this] { outputClicked(QStringLiteral("Exit")); });
}

void RptForm::refreshPdfName()
{
    // Does nothing before the controls exist, after the release, or when the global is missing.
    // Setting a new text fires textChanged, which writes the same value back; setting an equal
    // text fires nothing, so the two cannot chase each other.
    if (pdfName_ && !released_ && globals().has(kPdfNameVariable))
        pdfName_->setText(globals().text(kPdfNameVariable));
}

report::ReportSource RptForm::reportData() const
{
    // Data set by a run wins over the selected table. The fallback cursor may be null when no
    // table is selected, so callers must test it.
    if (source_)
        return *source_;
    return report::ReportSource{&workspace(), workspace().selectedCursor(), {}};
}

void RptForm::outputClicked(const QString& target)
{
    prtwhere = target;
    // Taken before the run, so it names the table selected at the click even if the run selects
    // another. A run may still put its own alias in its place.
    if (target == QLatin1String("XLS"))
        xlsout1.dataAlias = data::text::properCase(workspace().selected());
    bool produced = false;
    // The call without arguments reaches the virtual method that screens override, not the private
    // overload that takes a callback.
    if (prtwhere != QLatin1String("Exit"))
        produced = runReport();
    // A spreadsheet that could not be written leaves the screen open, with its criteria, for
    // another try.
    if (target == QLatin1String("Exit") || (target == QLatin1String("XLS") && produced))
        close();
}

void RptForm::choosePdfFile()
{
    // A save-style dialog: the file to be created usually does not exist yet. Cancelling
    // empties the field.
    const QString chosen = forms::Seams::current().saveFileName(
        this, QStringLiteral("PDF File to be Created"), pdfName_->text().trimmed(), QStringLiteral("PDF files (*.pdf)"));
    // textChanged carries the answer on into the global, so a cancelled dialog empties both.
    pdfName_->setText(chosen);
}

bool RptForm::runReport()
{
    return output();
}

bool RptForm::output(PdfTarget pdfTarget)
{
    // The PDF target matters in this branch alone; the other outputs ignore it. "Exit" or an
    // unknown target falls through to false.
    if (prtwhere == QLatin1String("PDF"))
        return pdfTarget == PdfTarget::Report ? makepdf() : makesumpdf();
    if (prtwhere == QLatin1String("XLS"))
        return exportSpreadsheet();
    if (prtwhere == QLatin1String("Printer"))
        return printReport();
    if (prtwhere == QLatin1String("Screen"))
        return previewReport();
    return false;
}

void RptForm::reportFailure(const QString& text)
{
    forms::Seams::current().message(this, text, QStringLiteral("Report Output"), forms::MessageIcon::Stop,
                                    forms::MessageButtons::Ok);
}

// Common frame for the paths that need a layout: it fetches data and layout, calls `run` and turns
// exceptions into messages. The layout is held only for the length of the call, so `run` must not
// keep a reference to it. False means the user has already been told, and callers add no message
// of their own.
bool RptForm::runReport(const std::function<void(const report::Layout&, const report::ReportSource&)>& run)
{
    const report::ReportSource source = reportData();
    if (!source.cursor) {
        reportFailure(QStringLiteral("There is no table to report on."));
        return false;
    }
    try {
        // ReportFileName starts as a single blank, and names may carry padding, hence the trim.
        const auto layout = report::LayoutLibrary::instance().load(ReportFileName.trimmed());
        run(*layout, source);
        return true;
    } catch (const report::ReportError& e) {
        // The user stopped it: nothing went wrong, so no error box, only what became of it.
        if (e.kind() == report::ReportError::Kind::Cancelled)
            forms::Notices::instance().show(e.message());
        else
            reportFailure(e.message());
    } catch (const std::exception& e) {
        reportFailure(QString::fromStdString(e.what()));
    }
    return false;
}

std::optional<report::Document> RptForm::layOut(const std::function<void(int64_t, int64_t)>& progress)
{
    std::optional<report::Document> doc;
    runReport([&](const report::Layout& layout, const report::ReportSource& source) {
        // Assigned only once the paginator has returned, so a failure or a cancel leaves `doc`
        // empty. That is why the result of runReport() need not be looked at here.
        doc = report::Paginator::run(layout, source, progress);
    });
    return doc;
}

bool RptForm::makepdf()
{
    // A screen without output controls has no field, so the name comes from the global.
    return writePdf(pdfName_ ? pdfName_->text() : globals().text(kPdfNameVariable));
}

bool RptForm::makesumpdf()
{
    const QString name = pdfName_ ? pdfName_->text() : globals().text(kPdfNameVariable);
    if (name.trimmed().isEmpty())
        return writePdf(name); // the same message as makepdf
    return writePdf(selectionPdfName(name));
}

bool RptForm::writePdf(const QString& pdfName)
{
    const QString path = usablePdfPath(pdfName);
    // An empty path means the name cannot be used. Nothing has been laid out yet, so a wrong name
    // costs no waiting.
    if (path.isEmpty()) {
        // The folder is never made here; the notice beside the message says which one is missing.
        if (const QString folder = missingPdfFolder(pdfName); !folder.isEmpty())
            forms::Notices::instance().show(
                QStringLiteral("The folder %1 does not exist; no PDF can be written there").arg(QDir::toNativeSeparators(folder)));
        forms::Seams::current().message(this, kInvalidPdfName, QStringLiteral(" "), forms::MessageIcon::Information,
                                        forms::MessageButtons::Ok);
        // Done after the message box has closed, so the user lands in the field to be corrected.
        if (pdfName_)
            pdfName_->setFocus();
        return false;
    }
    report::PdfOptions options;
    options.target = path;
    options.creator = globals().text(QStringLiteral("cfcompany"));
    options.subject = QStringLiteral("Pdf Output");
    // Each page is painted as soon as it is laid out, so a long report holds one page at a
    // time; Cancel in the progress window stops it and leaves no file.
    ReportProgress progress(this, windowTitle());
    // A failure or a cancel was already told inside runReport(), so this only passes the false on.
    if (!runReport([&](const report::Layout& layout, const report::ReportSource& source) {
            report::writePdf(layout, source, options, progress.records(QStringLiteral("Writing pages...")));
        }))
        return false;
    showWritten(QStringLiteral("The PDF file %1 was written"), path);
    return true;
}

void showWritten(const QString& what, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    forms::Notices::instance().show(what.arg(shown));
    // Failing to open a viewer does not undo the output: the file exists, and the callers report
    // success either way.
    if (forms::Seams::current().openDocument(path))
        return;
    forms::Notices::instance().show(what.arg(shown) + QStringLiteral("; no program could be started to show it"));
    // There may be no current log; the notice is then the only trace.
    if (ErrorLog* log = ErrorLog::current())
        log->append(QStringLiteral("Viewer"), QStringLiteral("no program could be started to show %1").arg(shown));
}

bool RptForm::printReport()
{
    // Laid out before the dialog opens, so the page count is known and a faulty report never gets
    // as far as the choice of a printer.
    std::optional<report::Document> doc = layOut();
    if (!doc)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    report::PagePainter::preparePage(printer, doc->page);
    // Coordinates then start at the corner of the paper and not at the printable area, so the
    // margins must come from the layout.
    printer.setFullPage(true);
    printer.setDocName(doc->title);
    if (!forms::Seams::current().choosePrinter(this, printer))
        return false;
    // The dialog's page range and copies: copies the printer makes itself are left to it.
    const bool printerCopies = printer.supportsMultipleCopies();
    // Bounds of 0 are passed when the user chose no page range. With three copies chosen, a
    // printer that makes copies itself gets a count of 1 here, any other a count of 3.
    const std::vector<int> pages = report::PagePainter::pagesToPrint(
        doc->pageCount(), printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0,
        printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0, printerCopies ? 1 : printer.copyCount(),
        printer.collateCopies());
    // Happens, for example, when pages 6 to 8 are chosen of a report with four pages. It counts as
    // a failure, so the caller does not take it for printed.
    if (pages.empty()) {
        reportFailure(QStringLiteral("The report has %1 page(s); the chosen page range holds none of them, so nothing was printed.")
                          .arg(doc->pageCount()));
        return false;
    }
    // Faults of the layout were dealt with in layOut(); this one handles those of the painting.
    try {
        report::PagePainter::paint(*doc, printer, pages);
    } catch (const report::ReportError& e) {
        reportFailure(QStringLiteral("The report could not be printed: %1").arg(e.message()));
        return false;
    }
    return true;
}

bool RptForm::previewReport()
{
    std::optional<report::Document> doc = layOut();
    if (!doc)
        return false;
    // The document lives on this stack frame, which is enough because showPreview() returns only
    // after the window has closed.
    return showPreview(*doc);
}

bool RptForm::showPreview(const report::Document& doc)
{
    QPrinter printer(QPrinter::HighResolution);
    report::PagePainter::preparePage(printer, doc.page);
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(doc.title.isEmpty() ? windowTitle() : doc.title);
    // Painting is asked for when the preview is built and again when the user prints from it, so
    // it must be repeatable. Capturing `doc` by reference holds because exec() below blocks until
    // the dialog is done. The exception is caught here since it must not travel through Qt's event
    // handling.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&doc, this](QPrinter* p) {
        try {
            report::PagePainter::paint(doc, *p);
        } catch (const report::ReportError& e) {
            reportFailure(QStringLiteral("The report could not be printed: %1").arg(e.message()));
        }
    });
    preview.resize(900, 1000);
    forms::fitIntoAvailableArea(&preview);
    if (previewShownHook()) {
        // Once the dialog's own loop runs, as the user would meet it.
        QTimer::singleShot(0, &preview, [&preview] {
            if (previewShownHook())
                previewShownHook()(preview);
        });
    }
    preview.exec();
    // Says that the preview was shown, not that anything was printed from it.
    return true;
}

bool RptForm::exportSpreadsheet()
{
    const report::ReportSource source = reportData();
    xlsout1.layoutFile = report::LayoutLibrary::fileNameFor(ReportFileName);
    // The button sets the alias itself; this fills it in when output() was reached another way and
    // the alias is still blank.
    if (xlsout1.dataAlias.trimmed().isEmpty() && source.cursor)
        xlsout1.dataAlias = data::text::properCase(source.cursor->alias());
    try {
        // Data without a workspace of its own is read from the screen's. run() returns the path of
        // the file written, which the notice then shows.
        const QString written = xlsout1.run(source.workspace ? *source.workspace : workspace(), source.relations);
        showWritten(QStringLiteral("The spreadsheet %1 was written"), written);
        return true;
    } catch (const report::ReportError& e) {
        reportFailure(e.message());
    } catch (const std::exception& e) {
        reportFailure(QString::fromStdString(e.what()));
    }
    return false;
}

void RptForm::releaseGlobals()
{
    if (released_)
        return;
    // Set even when no global was declared, because it also stops the text handler and
    // refreshPdfName() from touching the global.
    released_ = true;
    if (declaredPdfName_)
        globals().release(kPdfNameVariable);
}

void RptForm::closeEvent(QCloseEvent* event)
{
    releaseGlobals();
    forms::Screen::closeEvent(event);
    // Emitted last, so a listener, such as the loop in exec(), finds the globals released and the
    // base class done with the event.
    emit closed();
}

} // namespace frame
