#include "crashes/crash_graph_screen.h"

#include "crashes/crash_chart_records.h"
#include "crashes/crash_criteria.h"
#include "crashes/crash_criteria_panel.h"
#include "crashes/crash_graph_run.h"

#include "data/globals.h"
#include "forms/screen_style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace crashes {

CrashGraphScreen::CrashGraphScreen(QWidget* parent, data::Workspace* workspace)
    : CrashSelectionScreen(parent, workspace, QStringLiteral("OH1GRPH"), QStringLiteral("Crash Graph Selection"),
                           crashGraphTypes().first(), QStringLiteral("Sort Order"))
{
    // The graph title is the opener's, shown afresh each time the screen opens. A text field
    // takes no more characters than its variable holds, so the title is held at the width of
    // a page heading rather than at the width of its default.
    globals().set(kGraphTitleVariable, data::Value::text(kGraphTitleDefault.leftJustified(kGraphTitleWidth)));

    QGridLayout* choices = panel()->choices();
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

    finishSetup(QStringLiteral("oh1sel2"));
}

CrashGraphScreen::~CrashGraphScreen()
{
    finish();
}

bool CrashGraphScreen::runReport()
{
    return runSelection(runCrashGraph, QStringLiteral("The crash graph could not be made"));
}

void CrashGraphScreen::releaseGlobals()
{
    releaseCrashCriteria(globals(), false);
    globals().release(kGraphTitleVariable);
}

} // namespace crashes
