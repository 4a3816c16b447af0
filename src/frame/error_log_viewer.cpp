#include "frame/error_log_viewer.h"

#include "frame/app_shell_settings.h"
#include "frame/error_log.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace frame {

ErrorLogViewer::ErrorLogViewer(const ErrorLog* log, QWidget* parent) : QDialog(parent), log_(log)
{
    setObjectName(QString::fromLatin1(shell::kErrorLogViewer));
    setWindowTitle(QStringLiteral("Error Log"));
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("grdErrors"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Kind"), QStringLiteral("Message")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    // Rows follow the message column's final width, not the width it had while filling.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(true);

    auto* where = new QLabel(log_ ? QStringLiteral("File: %1").arg(log_->path()) : QStringLiteral("No error log"), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* refresh = buttons->addButton(QStringLiteral("Refresh"), QDialogButtonBox::ActionRole);
    connect(refresh, &QPushButton::clicked, this, &ErrorLogViewer::reload);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(where);
    layout->addWidget(buttons);
    resize(820, 420);
    reload();
}

void ErrorLogViewer::reload()
{
    table_->setRowCount(0);
    if (!log_)
        return;
    const QList<ErrorLogEntry> entries = log_->entries();
    table_->setRowCount(static_cast<int>(entries.size()));
    int row = 0;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it, ++row) {
        const QString time = it->time.isValid() ? it->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
        table_->setItem(row, 0, new QTableWidgetItem(time));
        table_->setItem(row, 1, new QTableWidgetItem(it->kind));
        table_->setItem(row, 2, new QTableWidgetItem(it->message));
    }
    table_->resizeColumnToContents(0);
    table_->resizeColumnToContents(1);
}

int ErrorLogViewer::entryCount() const { return table_->rowCount(); }

} // namespace frame
