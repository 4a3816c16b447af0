/*
 * Carries a crash selection screen from setup to close: it declares the tables and criteria
 * variables, builds the criteria panel and sends the layouts of a run to the chosen output. A
 * subclass constructs it, adds its own controls and then calls finishSetup(), which loads and
 * draws. runSelection() hands the run one callback for output and one for progress, and the two
 * share a progress window. finish() releases the variables, after which redraw() leaves the panel
 * alone.
 */
#include "crashes/crash_selection_screen.h"

#include "crashes/crash_criteria.h"
#include "crashes/crash_criteria_panel.h"
#include "crashes/nrxhpop.h"

#include "data/cursor.h"
#include "data/workspace.h"
#include "frame/rptform_names.h"
#include "frame/rptform_progress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace crashes {

CrashSelectionScreen::CrashSelectionScreen(QWidget* parent, data::Workspace* workspace, const QString& internalName,
                                           const QString& heading, const QString& typeDefault,
                                           const QString& orderCaption)
    : frame::RptForm(parent, workspace)
{
    setObjectName(internalName);
    setWindowTitle(QStringLiteral("Select OH1 Records"));
    Label1->setText(heading);
    for (const char* table : {"oh1", "oh1opt", "rdmast", "town", "oh1sum"})
        declareTable({QString::fromLatin1(table), QString::fromLatin1(table), QString(), QString()});
    // The criteria variables are declared before the panel is built over them; `codes_` is still
    // empty here and gets its lists in afterLoad().
    declareCrashCriteria(globals(), typeDefault);

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    panel_ = new CrashCriteriaPanel(*this, codes_, orderCaption, body());
    column->addWidget(panel_);
    column->addStretch(1);
}

// finish() cannot run from here: it calls releaseGlobals(), which no longer has an implementation
// once the subclass part is destroyed.
CrashSelectionScreen::~CrashSelectionScreen() = default;

void CrashSelectionScreen::finishSetup(const QString& screenId)
{
    addOutputControls({frame::reportInternalName(screenId), false, false});

    setDispatcher([](forms::LookupContext& context) { nrxhpop().run(context); });
    setRedrawAfterLookup(false);

    // The settings of the crash selections, for the shared set and the rest of the run.
    workspace().setExact(true);
    workspace().setHideDeleted(true);
    workspace().setNearOnFailedSeek(false);

    load();
    redraw();
    resize(860, 560);
}

void CrashSelectionScreen::afterLoad()
{
    // Without `oh1opt` the lists stay as they were, and the panel is refilled all the same.
    if (data::Cursor* opt = workspace().find(QStringLiteral("oh1opt")))
        codes_ = CodeLists::read(*opt);
    panel_->refill();
    if (workspace().isOpen(QStringLiteral("oh1")))
        workspace().select(QStringLiteral("oh1"));
}

void CrashSelectionScreen::redraw()
{
    frame::RptForm::redraw();
    if (finished_)
        return;
    panel_->redraw();
}

QString CrashSelectionScreen::lookupTargetOf(QWidget* focused) const
{
    // The null test keeps a screen without focus from matching a PDF field that does not exist.
    if (focused && focused == pdfNameField())
        return QStringLiteral("pdffilename");
    if (const QString variable = panel_->variableOf(focused); !variable.isEmpty())
        return variable;
    return frame::RptForm::lookupTargetOf(focused);
}

bool CrashSelectionScreen::runSelection(const Run& run, const QString& failure)
{
    if (prtwhere == QLatin1String("Exit"))
        return false;
    // Optional, so that the output callback can close the window early, while a progress callback
    // that comes later finds it gone and does nothing.
    std::optional<frame::ReportProgress> selecting;
    selecting.emplace(this, QStringLiteral("Selecting crash records"));
    const std::function<void(int64_t, int64_t)> records = selecting->records();
    const CrashReportRunResult result = run(
        workspace(),
        [this, &selecting](const QString& layout, data::Cursor& data, bool criteriaPage) {
            selecting.reset(); // the layouts show their own progress
            ReportFileName = layout;
            setReportData({&workspace(), &data, {}});
            return output(criteriaPage ? PdfTarget::SelectionCriteria : PdfTarget::Report);
        },
        [&selecting, records](int64_t done, int64_t total) {
            if (selecting)
                records(done, total);
        });
    // The run's tables are gone; the next output must not reach for them.
    clearReportData();
    if (!result.error.isEmpty())
        reportFailure(QStringLiteral("%1: %2").arg(failure, result.error));
    return result.reportProduced && result.criteriaProduced;
}

// Takes effect once: closeEvent() and the subclass's destructor both lead here, and the second
// call returns at the first test.
void CrashSelectionScreen::finish()
{
    if (finished_)
        return;
    // The field with the focus writes its text back when it loses it, which must happen
    // while its variable still exists.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Set before the release, so that a redraw during it already skips the panel.
    finished_ = true;
    releaseGlobals();
}

void CrashSelectionScreen::closeEvent(QCloseEvent* event)
{
    finish();
    frame::RptForm::closeEvent(event);
}

} // namespace crashes
