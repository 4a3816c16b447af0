#include "crashes/crash_graph_screen.h"

#include "crashes/crash_chart_records.h"
#include "crashes/crash_criteria.h"
#include "crashes/crash_criteria_panel.h"
#include "crashes/crash_graph_run.h"
#include "crashes/nrxhpop.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "forms/screen_style.h"
#include "frame/rptform_names.h"
#include "frame/rptform_progress.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace crashes {

CrashGraphScreen::CrashGraphScreen(QWidget* parent, data::Workspace* workspace) : frame::RptForm(parent, workspace)
{
    setObjectName(QStringLiteral("OH1GRPH"));
    setWindowTitle(QStringLiteral("Select OH1 Records"));
    Label1->setText(QStringLiteral("Crash Graph Selection"));
    for (const char* table : {"oh1", "oh1opt", "rdmast", "town", "oh1sum"})
        declareTable({QString::fromLatin1(table), QString::fromLatin1(table), QString(), QString()});

    declareCrashCriteria(globals(), crashGraphTypes().first());
    // The graph title is the opener's, shown afresh each time the screen opens. A text field
    // takes no more characters than its variable holds, so the title is held at the width of
    // a page heading rather than at the width of its default.
    globals().set(kGraphTitleVariable, data::Value::text(kGraphTitleDefault.leftJustified(kGraphTitleWidth)));

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    panel_ = new CrashCriteriaPanel(*this, codes_, QStringLiteral("Sort Order"), body());
    column->addWidget(panel_);
    column->addStretch(1);
    QGridLayout* choices = panel_->choices();

    auto* typeLabel = new QLabel(QStringLiteral("Graph Type"), body());
    forms::style::makeFieldLabel(typeLabel);
    auto* type = new QComboBox(body());
    type->setObjectName(kReportTypeVariable);
    type->setEditable(false);
    type->addItems(crashGraphTypes());
    typeLabel->setBuddy(type);
    bind(type, kReportTypeVariable);
    choices->addWidget(typeLabel, 0, 2);
    choices->addWidget(type, 0, 3, Qt::AlignLeft);

    auto* titleLabel = new QLabel(QStringLiteral("Graph Title"), body());
    forms::style::makeFieldLabel(titleLabel);
    auto* title = new QLineEdit(body());
    title->setObjectName(kGraphTitleVariable);
    title->setMinimumWidth(220);
    titleLabel->setBuddy(title);
    bind(title, kGraphTitleVariable);
    choices->addWidget(titleLabel, 1, 2);
    choices->addWidget(title, 1, 3);

    addOutputControls({frame::reportInternalName(QStringLiteral("oh1sel2")), false, false});

    setDispatcher([](forms::LookupContext& context) { nrxhpop().run(context); });
    setRedrawAfterLookup(false);

    // The settings of the crash selections, for the shared set and the rest of the run.
    this->workspace().setExact(true);
    this->workspace().setHideDeleted(true);
    this->workspace().setNearOnFailedSeek(false);

    load();
    redraw();
    resize(860, 560);
}

CrashGraphScreen::~CrashGraphScreen()
{
    finish();
}

void CrashGraphScreen::afterLoad()
{
    if (data::Cursor* opt = workspace().find(QStringLiteral("oh1opt")))
        codes_ = CodeLists::read(*opt);
    panel_->refill();
    if (workspace().isOpen(QStringLiteral("oh1")))
        workspace().select(QStringLiteral("oh1"));
}

void CrashGraphScreen::redraw()
{
    frame::RptForm::redraw();
    if (finished_)
        return;
    panel_->redraw();
}

QString CrashGraphScreen::lookupTargetOf(QWidget* focused) const
{
    if (focused && focused == pdfNameField())
        return QStringLiteral("pdffilename");
    if (const QString variable = panel_->variableOf(focused); !variable.isEmpty())
        return variable;
    return frame::RptForm::lookupTargetOf(focused);
}

bool CrashGraphScreen::runReport()
{
    if (prtwhere == QLatin1String("Exit"))
        return false;
    std::optional<frame::ReportProgress> selecting;
    selecting.emplace(this, QStringLiteral("Selecting crash records"));
    const std::function<void(int64_t, int64_t)> records = selecting->records();
    const CrashGraphRunResult result = runCrashGraph(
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
        reportFailure(QStringLiteral("The crash graph could not be made: %1").arg(result.error));
    return result.reportProduced && result.criteriaProduced;
}

void CrashGraphScreen::finish()
{
    if (finished_)
        return;
    // The field with the focus writes its text back when it loses it, which must happen
    // while its variable still exists.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    finished_ = true;
    releaseCrashCriteria(globals(), false);
    globals().release(kGraphTitleVariable);
}

void CrashGraphScreen::closeEvent(QCloseEvent* event)
{
    finish();
    frame::RptForm::closeEvent(event);
}

} // namespace crashes
