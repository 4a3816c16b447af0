#include "crashes/crash_report_screen.h"

#include "crashes/crash_criteria.h"
#include "crashes/crash_criteria_panel.h"
#include "crashes/crash_report_run.h"
#include "crashes/nrxhpop.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "forms/screen_style.h"
#include "frame/rptform_names.h"
#include "frame/rptform_progress.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace crashes {

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

} // namespace

CrashReportScreen::CrashReportScreen(QWidget* parent, data::Workspace* workspace) : frame::RptForm(parent, workspace)
{
    setObjectName(QStringLiteral("OH1RPTS"));
    setWindowTitle(QStringLiteral("Select OH1 Records"));
    Label1->setText(QStringLiteral("Crash Report Selection"));
    for (const char* table : {"oh1", "oh1opt", "rdmast", "town", "oh1sum"})
        declareTable({QString::fromLatin1(table), QString::fromLatin1(table), QString(), QString()});

    declareCrashCriteria(globals(), crashReportTypes().first());
    // The opener keeps the choice from one visit to the next; the first visit takes "Yes".
    if (!globals().has(kTopFiveVariable))
        globals().set(kTopFiveVariable, data::Value::text(kYes));

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    panel_ = new CrashCriteriaPanel(*this, codes_, QStringLiteral("Report Order"), body());
    column->addWidget(panel_);
    column->addStretch(1);
    QGridLayout* choices = panel_->choices();

    auto* topFiveLabel = new QLabel(QStringLiteral("Top Five Contributing Factors?"), body());
    forms::style::makeFieldLabel(topFiveLabel);
    auto* topFive = new QWidget(body());
    topFive->setObjectName(kTopFiveVariable);
    auto* topFiveRow = new QHBoxLayout(topFive);
    topFiveRow->setContentsMargins(0, 0, 0, 0);
    topFiveYes_ = new QRadioButton(QStringLiteral("&Yes"), topFive);
    topFiveNo_ = new QRadioButton(QStringLiteral("&No"), topFive);
    topFiveYes_->setObjectName(QStringLiteral("topfiveYes"));
    topFiveNo_->setObjectName(QStringLiteral("topfiveNo"));
    auto* group = new QButtonGroup(topFive);
    group->addButton(topFiveYes_);
    group->addButton(topFiveNo_);
    topFiveRow->addWidget(topFiveYes_);
    topFiveRow->addWidget(topFiveNo_);
    topFiveRow->addStretch(1);
    connect(topFiveYes_, &QRadioButton::clicked, this, [this] { globals().set(kTopFiveVariable, data::Value::text(kYes)); });
    connect(topFiveNo_, &QRadioButton::clicked, this, [this] { globals().set(kTopFiveVariable, data::Value::text(kNo)); });
    choices->addWidget(topFiveLabel, 0, 2);
    choices->addWidget(topFive, 0, 3);

    auto* typeLabel = new QLabel(QStringLiteral("Report Type"), body());
    forms::style::makeFieldLabel(typeLabel);
    auto* type = new QComboBox(body());
    type->setObjectName(kReportTypeVariable);
    type->setEditable(false);
    type->addItems(crashReportTypes());
    typeLabel->setBuddy(type);
    bind(type, kReportTypeVariable);
    choices->addWidget(typeLabel, 1, 0);
    choices->addWidget(type, 1, 1, Qt::AlignLeft);

    auto* titleLabel = new QLabel(QStringLiteral("Report Title"), body());
    forms::style::makeFieldLabel(titleLabel);
    auto* title = new QLineEdit(body());
    title->setObjectName(kReportTitleVariable);
    title->setMinimumWidth(220);
    titleLabel->setBuddy(title);
    selectTextOnEntry(title);
    bind(title, kReportTitleVariable);
    choices->addWidget(titleLabel, 1, 2);
    choices->addWidget(title, 1, 3);

    addOutputControls({frame::reportInternalName(QStringLiteral("oh1sel")), false, false});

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

CrashReportScreen::~CrashReportScreen()
{
    finish();
}

void CrashReportScreen::afterLoad()
{
    if (data::Cursor* opt = workspace().find(QStringLiteral("oh1opt")))
        codes_ = CodeLists::read(*opt);
    panel_->refill();
    if (workspace().isOpen(QStringLiteral("oh1")))
        workspace().select(QStringLiteral("oh1"));
}

void CrashReportScreen::redraw()
{
    frame::RptForm::redraw();
    if (finished_)
        return;
    panel_->redraw();
    const bool yes = globals().text(kTopFiveVariable) == kYes;
    topFiveYes_->setChecked(yes);
    topFiveNo_->setChecked(!yes);
}

QString CrashReportScreen::lookupTargetOf(QWidget* focused) const
{
    if (focused && focused == pdfNameField())
        return QStringLiteral("pdffilename");
    if (const QString variable = panel_->variableOf(focused); !variable.isEmpty())
        return variable;
    if (focused == topFiveYes_ || focused == topFiveNo_)
        return kTopFiveVariable;
    return frame::RptForm::lookupTargetOf(focused);
}

bool CrashReportScreen::runReport()
{
    if (prtwhere == QLatin1String("Exit"))
        return false;
    std::optional<frame::ReportProgress> selecting;
    selecting.emplace(this, QStringLiteral("Selecting crash records"));
    const std::function<void(int64_t, int64_t)> records = selecting->records();
    const CrashReportRunResult result = runCrashReport(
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
        reportFailure(QStringLiteral("The crash report could not be made: %1").arg(result.error));
    return result.reportProduced && result.criteriaProduced;
}

void CrashReportScreen::finish()
{
    if (finished_)
        return;
    // The field with the focus writes its text back when it loses it, which must happen
    // while its variable still exists.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    finished_ = true;
    releaseCrashCriteria(globals(), true);
}

void CrashReportScreen::closeEvent(QCloseEvent* event)
{
    finish();
    frame::RptForm::closeEvent(event);
}

} // namespace crashes
