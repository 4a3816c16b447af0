#include "frame/tabexport_screen.h"

#include "data/data_error.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "forms/notices.h"
#include "forms/seams.h"
#include "frame/instance_lock.h"
#include "frame/startup.h"
#include "frame/tabexport_remembered.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace frame {

namespace {
const QString kRememberAlias = QStringLiteral("xlsfile");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TableExportScreen::TableExportScreen(QWidget* parent, data::Workspace* workspace, TableExportRun::Exporter exporter)
    : RptForm(parent, workspace), exporter_(std::move(exporter))
{
    setObjectName(QStringLiteral("tabexport"));
    setWindowTitle(QStringLiteral("TABEXPORT"));
    Label1->setText(QStringLiteral("Export a Table File (.dbf) to a Spreadsheet"));
    declareTable({kRememberAlias, QStringLiteral("xlsfile"), {}, {}});

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 4, 0, 0);
    auto* fileRow = new QHBoxLayout;
    QPushButton* choose = button(body(), "cmdGetDir", QStringLiteral("&Select Table to Export"));
    infile1_ = new QLineEdit(body());
    infile1_->setObjectName(QStringLiteral("infile1"));
    infile1_->setMaxLength(254);
    infile1_->installEventFilter(this);
    fileRow->addWidget(choose);
    fileRow->addWidget(infile1_, 1);
    column->addLayout(fileRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* go = button(body(), "Command3", QStringLiteral("Continue"));
    QPushButton* exit = button(body(), "Command2", QStringLiteral("Exit"));
    buttons->addStretch(1);
    buttons->addWidget(go);
    buttons->addWidget(exit);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(choose, &QPushButton::clicked, this, [this] { chooseTable(); });
    connect(go, &QPushButton::clicked, this, [this] { exportTable(); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    setWindowModality(Qt::ApplicationModal);
    resize(640, 170);
}

TableExportScreen::~TableExportScreen() = default;

void TableExportScreen::afterLoad()
{
    remembered_.reset();
    if (data::Cursor* table = workspace().find(kRememberAlias)) {
        try {
            remembered_ = std::make_unique<RememberedExportFile>(*table);
            infile1_->setText(remembered_->name());
        } catch (const std::exception& e) {
            remembered_.reset();
            forms::Notices::instance().show(QString::fromStdString(e.what()));
        }
    }
}

void TableExportScreen::remember(const QString& name)
{
    if (!remembered_) {
        // Without xlsfile the export still runs; only the name is not kept.
        forms::Notices::instance().show(QStringLiteral("The table xlsfile is not open; the file name will not be remembered"));
        return;
    }
    try {
        remembered_->edit(name);
        remembered_->commit();
    } catch (const std::exception& e) {
        forms::Notices::instance().show(QString::fromStdString(e.what()));
    }
}

TableExportOutcome TableExportScreen::exportTable()
{
    const QString name = infile1_->text();
    TableExportRun run(workspace(), exporter_);
    const TableExportOutcome outcome = run.run(name, [this, &name] {
        remember(data::text::withoutTrailingBlanks(name));
    });
    if (workspace().isOpen(kRememberAlias))
        workspace().select(kRememberAlias);
    switch (outcome.result) {
    case TableExportOutcome::Result::Exported:
        showWritten(QStringLiteral("The spreadsheet %1 was written"), outcome.spreadsheet);
        break;
    case TableExportOutcome::Result::Failed:
        reportFailure(QStringLiteral("The table %1 could not be exported: %2").arg(name.trimmed(), outcome.error));
        break;
    case TableExportOutcome::Result::Empty:
        // Said again after the work copy's clean-up, so an empty export does not end on a
        // notice that reads like success.
        forms::Notices::instance().show(QStringLiteral("There are no records in that table"));
        break;
    default:
        break;
    }
    return outcome;
}

void TableExportScreen::chooseTable()
{
    // The start-up lock files end in .dbf too, but they are no tables.
    const QString module = globals().text(QString::fromLatin1(kModuleVariable));
    infile1_->setText(forms::Seams::current().openFileName(
        this, QStringLiteral("Select Table to Export"), infile1_->text().trimmed(),
        QStringLiteral("Table files (*.dbf *.DBF)"),
        [module](const QString& path) { return isLockFileName(QFileInfo(path).fileName(), module); }));
}

bool TableExportScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The whole name is selected on entry, so typing replaces it.
    if (watched == infile1_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, infile1_, [field = infile1_] { field->selectAll(); });
    return RptForm::eventFilter(watched, event);
}

} // namespace frame
