#include "frame/filestat_screen.h"

#include "data/cursor.h"
#include "dbf/engine_error.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "forms/screen_style.h"
#include "data/paths.h"
#include "frame/filestat_catalog.h"
#include "frame/rptform_names.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {
const QString kAlias = QStringLiteral("filestat");
const QString kModuleVariable = QStringLiteral("selmod");
const QString kAllTags = QStringLiteral("All tags");
} // namespace

TableListingScreen::TableListingScreen(QWidget* parent, data::Workspace* workspace) : RptForm(parent, workspace)
{
    setObjectName(QStringLiteral("selfiles"));
    setWindowTitle(QStringLiteral("NRX Table Listing"));
    ReportFileName = kListAllLayout;
    declareTable({kAlias, QStringLiteral("filestat"), QStringLiteral("tablename"), {}});

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    column->addLayout(row);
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

    // The structural index of one table: checked against it, or rebuilt from it.
    auto* index = new QGridLayout();
    column->addLayout(index);
    auto* tableLabel = new QLabel(QStringLiteral("Index of &Table"), body());
    auto* tagLabel = new QLabel(QStringLiteral("T&ag"), body());
    forms::style::makeFieldLabel(tableLabel);
    forms::style::makeFieldLabel(tagLabel);
    indexTable_ = new QComboBox(body());
    indexTable_->setObjectName(QStringLiteral("indextable"));
    indexTable_->setMinimumWidth(160);
    indexTag_ = new QComboBox(body());
    indexTag_->setObjectName(QStringLiteral("indextag"));
    indexTag_->setMinimumWidth(120);
    tableLabel->setBuddy(indexTable_);
    tagLabel->setBuddy(indexTag_);
    checkIndex_ = new QPushButton(QStringLiteral("C&heck Index"), body());
    checkIndex_->setObjectName(QStringLiteral("checkindex"));
    rebuildIndex_ = new QPushButton(QStringLiteral("&Rebuild Index"), body());
    rebuildIndex_->setObjectName(QStringLiteral("rebuildindex"));
    indexOutcome_ = new QLabel(body());
    indexOutcome_->setObjectName(QStringLiteral("indexoutcome"));
    indexOutcome_->setWordWrap(true);
    indexOutcome_->setMinimumHeight(indexOutcome_->fontMetrics().lineSpacing() * 3);
    indexOutcome_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    index->addWidget(tableLabel, 0, 0);
    index->addWidget(indexTable_, 0, 1);
    index->addWidget(tagLabel, 0, 2);
    index->addWidget(indexTag_, 0, 3);
    index->addWidget(checkIndex_, 0, 4);
    index->addWidget(rebuildIndex_, 0, 5);
    index->addWidget(indexOutcome_, 1, 0, 1, 6);
    connect(indexTable_, &QComboBox::currentIndexChanged, this, [this] { listTags(); });
    connect(checkIndex_, &QPushButton::clicked, this, [this] { checkIndex(); });
    connect(rebuildIndex_, &QPushButton::clicked, this, [this] { rebuildIndex(); });

    addOutputControls({kInternalName, true, true});
    resize(620, 300);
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
    listIndexedTables();
    redraw();
}

void TableListingScreen::listIndexedTables()
{
    const QString folder = data::paths::toFileSystem(data::paths::dataPath(globals(), QString()));
    const QString was = indexTable_->currentText();
    indexTable_->clear();
    indexed_ = indexedTables(folder);
    for (const IndexedTable& t : indexed_)
        indexTable_->addItem(t.name, t.path);
    if (const int at = indexTable_->findText(was); at >= 0)
        indexTable_->setCurrentIndex(at);
    const bool any = indexTable_->count() > 0;
    checkIndex_->setEnabled(any);
    rebuildIndex_->setEnabled(any);
    listTags();
}

void TableListingScreen::listTags()
{
    indexTag_->clear();
    indexTag_->addItem(kAllTags, QString());
    const int at = indexTable_->currentIndex();
    if (at >= 0 && size_t(at) < indexed_.size())
        for (const QString& tag : indexed_[size_t(at)].tags)
            indexTag_->addItem(tag, tag);
}

void TableListingScreen::checkIndex()
{
    const QString path = indexTable_->currentData().toString();
    if (path.isEmpty())
        return;
    indexOutcome_->setText(checkTableIndex(path).message);
}

void TableListingScreen::rebuildIndex()
{
    const QString path = indexTable_->currentData().toString();
    if (path.isEmpty())
        return;
    const IndexOutcome outcome = rebuildTableIndex(path, indexTag_->currentData().toString());
    indexOutcome_->setText(outcome.message);
    // An index file made anew has tags the list could not show before.
    if (outcome.ok)
        listIndexedTables();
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
