#include "forms/pick_list_dialog.h"

#include "forms/pick_list_model.h"
#include "forms/pick_list_session.h"
#include "forms/screen_style.h"

#include "data/cursor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QDateTime>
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
    // A column is never narrower than its label: the labels are the only guide to what a
    // column of codes holds.
    QFont headerFont = view_->horizontalHeader()->font();
    headerFont.setBold(true);
    const QFontMetrics labelMetrics(headerFont);
    int width = 0;
    // Nor is a date column narrower than a date: a cut date reads as another one.
    const int dateWidth = view_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16;
    // Nor narrower than the values of the first rows, up to a limit: a code or colour cut short
    // ("YELL" for "YELLOW") reads as another one, while a long description may still be cut.
    const int valueLimit = view_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24;
    const int firstRows = std::min(session_.model().rowCount(), 100);
    for (size_t c = 0; c < d.columns.size(); ++c) {
        int label = 0; // a label of two lines ("Project/" over "Work Order") is as wide as its longer line
        for (const QString& line : d.columns[c].label.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            label = std::max(label, labelMetrics.horizontalAdvance(line) + 20);
        int w = std::max(d.columns[c].width, label);
        const int field = session_.cursor().fieldIndex(d.columns[c].field);
        if (field >= 0 && session_.cursor().fields().at(size_t(field)).type == dbf::FieldType::Date)
            w = std::max(w, dateWidth);
        int widestValue = 0;
        for (int r = 0; r < firstRows; ++r) {
            const QString value = session_.model().index(r, int(c)).data().toString().trimmed();
            if (!value.isEmpty())
                widestValue = std::max(widestValue, view_->fontMetrics().horizontalAdvance(value) + 12);
        }
        w = std::max(w, std::min(widestValue, std::max(valueLimit, d.columns[c].width)));
        view_->setColumnWidth(int(c), w);
        width += w;
    }
    layout->addWidget(view_, 1);

    // As wide as the columns, but never wider than the screen: on a small screen the list
    // scrolls sideways and its buttons stay in reach.
    int widest = 1100;
    if (const QScreen* shownOn = screen())
        widest = std::min(widest, shownOn->availableGeometry().width() - 16);

    if (!d.sortButtons.empty() || !d.actions.empty() || !d.rowsButtons.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* own = new QHBoxLayout;
        own->setSpacing(6);
        if (!d.sortButtons.empty())
            row->addWidget(new QLabel(d.sortLabel, this));
        for (size_t i = 0; i < d.sortButtons.size(); ++i) {
            auto* button = new QPushButton(d.sortButtons[i].caption, this);
            button->setAutoDefault(false);
            // The button of the order shown stays pressed, so the user sees how the list is sorted.
            button->setCheckable(true);
            button->setChecked(isOwnOrder(d.sortButtons[i]) && sameOrder(d.sortButtons[i].order, session_.order()));
            button->setObjectName(QStringLiteral("Sort%1").arg(i + 1));
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, i] { sortBy(int(i)); });
            sortButtons_.push_back(button);
            row->addWidget(button);
        }
        row->addStretch(1);
        own->addStretch(1);
        for (size_t i = 0; i < d.rowsButtons.size(); ++i) {
            auto* button = new QPushButton(d.rowsButtons[i].caption, this);
            button->setAutoDefault(false);
            button->setObjectName(QStringLiteral("Rows%1").arg(i + 1));
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, i] { showRows(int(i)); });
            own->addWidget(button);
        }
        for (size_t i = 0; i < d.actions.size(); ++i) {
            auto* button = new QPushButton(d.actions[i].caption, this);
            button->setAutoDefault(false);
            button->setObjectName(QStringLiteral("Action%1").arg(i + 1));
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, i] { runAction(int(i)); });
            own->addWidget(button);
        }
        // The list's own buttons beside the sort buttons where the screen has room for both,
        // else on a row of their own below them, so that none is out of reach.
        const QMargins margins = layout->contentsMargins();
        const bool oneRow = row->sizeHint().width() + row->spacing() + own->sizeHint().width() + margins.left()
                                + margins.right() <= widest;
        if (oneRow) {
            row->addLayout(own);
            layout->addLayout(row);
        } else {
            layout->addLayout(row);
            layout->addLayout(own);
        }
    }

    for (const auto& [name, text] : session_.infoTexts()) {
        // Shown, never typed into: the asking screen owns the value.
        auto* info = new QLineEdit(text, this);
        info->setObjectName(name);
        info->setEnabled(false);
        info->setMinimumWidth(info->fontMetrics().horizontalAdvance(text) + 24);
        auto* row = new QHBoxLayout;
        row->addWidget(info);
        row->addStretch(1);
        layout->addLayout(row);
    }

    if (!d.hint.isEmpty()) {
        auto* own = new QLabel(d.hint, this);
        own->setObjectName(QStringLiteral("Hint"));
        style::makeHint(own);
        layout->addWidget(own);
    }
    auto* hint = new QLabel(QStringLiteral("Double-click a row or press Enter to choose it; Esc closes without choosing."), this);
    style::makeHint(hint);
    layout->addWidget(hint);

    if (d.rowAction) {
        view_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            const QModelIndex index = view_->indexAt(at);
            runRowAction(index.isValid() ? index.row() : view_->currentIndex().row());
        });
    }

    view_->installEventFilter(this);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            chooseRow(index.row());
    });

    resize(std::clamp(width + 48, std::min(460, widest), widest), 480);
    if (d.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    goToFirstRow();
}

void PickListDialog::showRows(int buttonIndex)
{
    const auto& buttons = session_.description().rowsButtons;
    if (buttonIndex < 0 || size_t(buttonIndex) >= buttons.size())
        return;
    session_.showRows(buttons[size_t(buttonIndex)].rows);
    goToFirstRow();
}

bool PickListDialog::isOwnOrder(const SortButton& button) const
{
    return button.sibling.isEmpty() || button.sibling.compare(session_.description().name, Qt::CaseInsensitive) == 0;
}

bool PickListDialog::sameOrder(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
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
    if (isOwnOrder(b)) {
        session_.resort(b.order);
        for (size_t i = 0; i < sortButtons_.size(); ++i)
            sortButtons_[i]->setChecked(int(i) == buttonIndex);
        goToFirstRow();
        return;
    }
    outcome_ = Outcome::Sibling;
    sibling_ = b.sibling;
    done(QDialog::Rejected);
}

bool PickListDialog::runAction(int actionIndex)
{
    const auto& actions = session_.description().actions;
    if (actionIndex < 0 || size_t(actionIndex) >= actions.size() || !actions[size_t(actionIndex)].run)
        return false;
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
    if (row >= 0)
        session_.goToRow(row);
    if (actions[size_t(actionIndex)].run(session_, this)) {
        outcome_ = Outcome::HandedBack;
        done(QDialog::Accepted);
        return true;
    }
    showTableAgain();
    return false;
}

void PickListDialog::runRowAction(int row)
{
    const auto& action = session_.description().rowAction;
    if (!action || !session_.goToRow(row))
        return;
    view_->setCurrentIndex(session_.model().index(row, std::max(0, view_->currentIndex().column())));
    action(session_, this);
    showTableAgain();
}

void PickListDialog::showTableAgain()
{
    session_.reload();
    const int at = session_.currentRow();
    if (at >= 0) {
        const QModelIndex index = session_.model().index(at, 0);
        view_->setCurrentIndex(index);
        view_->scrollTo(index);
    } else {
        goToFirstRow();
    }
}

bool PickListDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && session_.description().refilterOnActivate) {
        session_.refilter();
        goToFirstRow();
    }
    return QDialog::event(event);
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Type-ahead follows the list's order, not the column that happens to be current:
        // "JACK" in a list by name goes to the first name from JACK on.
        if (watched == view_ && !key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (now - typedAt_ > QApplication::keyboardInputInterval())
                typed_.clear();
            typedAt_ = now;
            typed_ += key->text();
            const int row = session_.rowForTyped(typed_);
            if (row >= 0) {
                const QModelIndex at = session_.model().index(row, std::max(0, view_->currentIndex().column()));
                view_->setCurrentIndex(at);
                view_->scrollTo(at);
                return true;
            }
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
