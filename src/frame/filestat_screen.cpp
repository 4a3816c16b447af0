#include "frame/filestat_screen.h"

#include "data/cursor.h"
#include "dbf/engine_error.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "forms/screen_style.h"
#include "frame/filestat_catalog.h"
#include "frame/rptform_names.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace frame {

namespace {
const QString kAlias = QStringLiteral("filestat");
const QString kModuleVariable = QStringLiteral("selmod");
} // namespace

TableListingScreen::TableListingScreen(QWidget* parent, data::Workspace* workspace) : RptForm(parent, workspace)
{
    setObjectName(QStringLiteral("selfiles"));
    setWindowTitle(QStringLiteral("NRX Table Listing"));
    ReportFileName = kListAllLayout;
    declareTable({kAlias, QStringLiteral("filestat"), QStringLiteral("tablename"), {}});

    auto* row = new QHBoxLayout(body());
    row->setContentsMargins(0, 8, 0, 8);
    auto* label = new QLabel(QStringLiteral("Select Module to Print"), body());
    forms::style::makeFieldLabel(label);
    selmod_ = new QComboBox(body());
    selmod_->setObjectName(kModuleVariable);
    selmod_->setMinimumWidth(240);
    selmod_->addItem(kAllModules, kAllModules);
    label->setBuddy(selmod_);
    row->addStretch(1);
    row->addWidget(label);
    row->addWidget(selmod_);
    row->addStretch(1);
    bind(selmod_, kModuleVariable);

    addOutputControls({kInternalName, true, true});
    resize(620, 220);
}

TableListingScreen::~TableListingScreen()
{
    releaseModule();
}

void TableListingScreen::afterLoad()
{
    if (!declaredModule_) {
        globals().declare(kModuleVariable, data::Value::text(kAllModules));
        declaredModule_ = true;
    }
    selmod_->clear();
    selmod_->addItem(kAllModules, kAllModules);
    if (const data::Cursor* catalogue = workspace().find(kAlias))
        for (const ListingModule& m : offeredModules(*catalogue))
            selmod_->addItem(m.label, m.label);
    redraw();
}

bool TableListingScreen::runReport()
{
    data::Cursor* catalogue = workspace().find(kAlias);
    if (!catalogue) {
        reportFailure(QStringLiteral("The table catalogue filestat is not open in the data folder."));
        return false;
    }
    try {
        ReportFileName = selectListing(workspace(), *catalogue, globals().text(kModuleVariable));
    } catch (const dbf::EngineError& e) {
        reportFailure(QStringLiteral("The table catalogue cannot be listed: %1").arg(QString::fromStdString(e.what())));
        return false;
    }
    workspace().select(kAlias);
    xlsout1.dataAlias = data::text::properCase(kAlias);
    setReportData({&workspace(), catalogue, {}});
    const bool produced = output();
    if (prtwhere == QLatin1String("Printer") || prtwhere == QLatin1String("Screen"))
        catalogue->clearFilter();
    return produced;
}

void TableListingScreen::releaseModule()
{
    if (declaredModule_) {
        declaredModule_ = false;
        globals().release(kModuleVariable);
    }
}

void TableListingScreen::closeEvent(QCloseEvent* event)
{
    if (data::Cursor* catalogue = workspace().find(kAlias))
        catalogue->clearFilter();
    releaseModule();
    RptForm::closeEvent(event);
}

} // namespace frame
