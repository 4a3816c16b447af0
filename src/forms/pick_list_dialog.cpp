#include "forms/pick_list_dialog.h"

#include "forms/pick_list_model.h"
#include "forms/pick_list_session.h"
#include "forms/screen_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace forms {

PickListDialog::PickListDialog(PickListSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      session_(session)
{
    const PickListDescription& d = session_.description();
    setObjectName(d.name);
    setWindowTitle(d.caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    auto* heading = new QLabel(d.heading, this);
    heading->setObjectName(QStringLiteral("Label1"));
    style::makeHeading(heading);
    layout->addWidget(heading);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("List1"));
    view_->setModel(&session_.model());
    style::makeList(view_);
    int width = 0;
    for (size_t c = 0; c < d.columns.size(); ++c) {
        view_->setColumnWidth(int(c), d.columns[c].width);
        width += d.columns[c].width;
    }
    layout->addWidget(view_, 1);

    if (!d.sortButtons.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(new QLabel(QStringLiteral("Sort by:"), this));
        for (size_t i = 0; i < d.sortButtons.size(); ++i) {
            auto* button = new QPushButton(d.sortButtons[i].caption, this);
            button->setAutoDefault(false);
            button->setObjectName(QStringLiteral("Sort%1").arg(i + 1));
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, i] { sortBy(int(i)); });
            row->addWidget(button);
        }
        row->addStretch(1);
        layout->addLayout(row);
    }

    auto* hint = new QLabel(QStringLiteral("Double-click a row or press Enter to choose it; Esc closes without choosing."), this);
    style::makeHint(hint);
    layout->addWidget(hint);

    view_->installEventFilter(this);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            chooseRow(index.row());
    });

    resize(std::clamp(width + 48, 460, 1100), 480);
    goToFirstRow();
}

void PickListDialog::goToFirstRow()
{
    if (session_.model().rowCount() > 0) {
        view_->setCurrentIndex(session_.model().index(0, 0));
        view_->scrollToTop();
    }
}

bool PickListDialog::chooseRow(int row)
{
    if (!session_.handBack(row))
        return false;
    outcome_ = Outcome::HandedBack;
    done(QDialog::Accepted);
    return true;
}

void PickListDialog::sortBy(int buttonIndex)
{
    const auto& buttons = session_.description().sortButtons;
    if (buttonIndex < 0 || size_t(buttonIndex) >= buttons.size())
        return;
    const SortButton& b = buttons[size_t(buttonIndex)];
    if (b.sibling.isEmpty() || b.sibling.compare(session_.description().name, Qt::CaseInsensitive) == 0) {
        session_.resort(b.order);
        goToFirstRow();
        return;
    }
    outcome_ = Outcome::Sibling;
    sibling_ = b.sibling;
    done(QDialog::Rejected);
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (watched == view_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            const QModelIndex current = view_->currentIndex();
            if (current.isValid())
                chooseRow(current.row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // no default button: Enter chooses only on the list
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace forms
