#include "crashes/crash_report_screen.h"

#include "crashes/crash_criteria.h"
#include "crashes/crash_criteria_panel.h"
#include "crashes/crash_report_run.h"

#include "data/globals.h"
#include "forms/screen_style.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace crashes {

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

} // namespace

CrashReportScreen::CrashReportScreen(QWidget* parent, data::Workspace* workspace)
    : CrashSelectionScreen(parent, workspace, QStringLiteral("OH1RPTS"), QStringLiteral("Crash Report Selection"),
                           crashReportTypes().first(), QStringLiteral("Report Order"))
{
    // The opener keeps the choice from one visit to the next; the first visit takes "Yes".
    if (!globals().has(kTopFiveVariable))
        globals().set(kTopFiveVariable, data::Value::text(kYes));

    QGridLayout* choices = panel()->choices();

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

    finishSetup(QStringLiteral("oh1sel"));
}

CrashReportScreen::~CrashReportScreen()
{
    finish();
}

void CrashReportScreen::redraw()
{
    CrashSelectionScreen::redraw();
    if (finished())
        return;
    const bool yes = globals().text(kTopFiveVariable) == kYes;
    topFiveYes_->setChecked(yes);
    topFiveNo_->setChecked(!yes);
}

QString CrashReportScreen::lookupTargetOf(QWidget* focused) const
{
    if (focused && (focused == topFiveYes_ || focused == topFiveNo_))
        return kTopFiveVariable;
    return CrashSelectionScreen::lookupTargetOf(focused);
}

bool CrashReportScreen::runReport()
{
    return runSelection(runCrashReport, QStringLiteral("The crash report could not be made"));
}

void CrashReportScreen::releaseGlobals()
{
    releaseCrashCriteria(globals(), true);
}

} // namespace crashes
