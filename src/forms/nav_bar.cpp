#include "forms/nav_bar.h"

#include "forms/record_navigation.h"
#include "forms/screen_style.h"

#include "data/cursor.h"

#include <QFrame>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace forms {

namespace {

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption, QStyle::StandardPixmap icon,
                        const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setMinimumWidth(84);
    return b;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

NavBar::NavBar(RecordNavigation& navigation, QWidget* parent) : QWidget(parent), navigation_(navigation)
{
    setObjectName(QStringLiteral("navbar1"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    rows->addLayout(row);
    buttonRow_ = row;

    add_ = makeButton(this, QStringLiteral("cmdAdd"), QStringLiteral("Add"), QStyle::SP_FileIcon,
                      QStringLiteral("Begin a new record; while editing, store the record"));
    edit_ = makeButton(this, QStringLiteral("cmdEdit"), QStringLiteral("Edit"), QStyle::SP_FileDialogDetailedView,
                       QStringLiteral("Edit this record; while editing, revert the changes"));
    delete_ = makeButton(this, QStringLiteral("cmdDelete"), QStringLiteral("Delete"), QStyle::SP_TrashIcon,
                         QStringLiteral("Delete this record"));
    browse_ = makeButton(this, QStringLiteral("cmdBrowse"), QStringLiteral("Browse"), QStyle::SP_FileDialogListView,
                         QStringLiteral("List the records and pick one"));
    top_ = makeButton(this, QStringLiteral("cmdTop"), QStringLiteral("First"), QStyle::SP_MediaSkipBackward,
                      QStringLiteral("First record"));
    previous_ = makeButton(this, QStringLiteral("cmdPrev"), QStringLiteral("Previous"), QStyle::SP_MediaSeekBackward,
                           QStringLiteral("Previous record"));
    next_ = makeButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next"), QStyle::SP_MediaSeekForward,
                       QStringLiteral("Next record"));
    end_ = makeButton(this, QStringLiteral("cmdEnd"), QStringLiteral("Last"), QStyle::SP_MediaSkipForward,
                      QStringLiteral("Last record"));
    next_->setLayoutDirection(Qt::RightToLeft);
    end_->setLayoutDirection(Qt::RightToLeft);

    row->addWidget(add_);
    row->addWidget(edit_);
    row->addWidget(delete_);
    row->addWidget(separator(this));
    row->addWidget(browse_);
    row->addWidget(separator(this));
    row->addWidget(top_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(end_);
    row->addStretch(1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("navStatus"));
    style::makeHint(status_);
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(status_);

    connect(add_, &QPushButton::clicked, this, &NavBar::addClicked);
    connect(edit_, &QPushButton::clicked, this, &NavBar::editClicked);
    connect(delete_, &QPushButton::clicked, this, &NavBar::deleteClicked);
    connect(browse_, &QPushButton::clicked, this, &NavBar::browseClicked);
    connect(top_, &QPushButton::clicked, this, [this] { emit moveClicked(QStringLiteral("TOP")); });
    connect(previous_, &QPushButton::clicked, this, [this] { emit moveClicked(QStringLiteral("PREV")); });
    connect(next_, &QPushButton::clicked, this, [this] { emit moveClicked(QStringLiteral("NEXT")); });
    connect(end_, &QPushButton::clicked, this, [this] { emit moveClicked(QStringLiteral("END")); });
    refresh();
}

void NavBar::refresh()
{
    const bool editing = navigation_.editing();
    const bool record = navigation_.hasRecord();
    add_->setText(editing ? QStringLiteral("Store") : QStringLiteral("Add"));
    add_->setIcon(style()->standardIcon(editing ? QStyle::SP_DialogSaveButton : QStyle::SP_FileIcon));
    edit_->setText(editing ? QStringLiteral("Revert") : QStringLiteral("Edit"));
    edit_->setIcon(style()->standardIcon(editing ? QStyle::SP_DialogCancelButton : QStyle::SP_FileDialogDetailedView));
    add_->setEnabled(navigation_.cursor() != nullptr);
    edit_->setEnabled(editing || record);
    delete_->setEnabled(!editing && record);
    browse_->setEnabled(navigation_.browseEnabled());
    top_->setEnabled(!editing && !navigation_.atTop());
    previous_->setEnabled(!editing && !navigation_.atTop());
    next_->setEnabled(!editing && !navigation_.atEnd());
    end_->setEnabled(!editing && !navigation_.atEnd());

    QString status;
    if (navigation_.adding())
        status = QStringLiteral("Adding a new record");
    else if (editing)
        status = QStringLiteral("Editing");
    else if (data::Cursor* c = navigation_.cursor()) {
        const int64_t count = c->count();
        const int64_t at = c->eof() ? -1 : c->viewPosition();
        status = count == 0 ? QStringLiteral("No records")
                 : at < 0   ? QStringLiteral("Past the last of %1 records").arg(count)
                            : QStringLiteral("Record %1 of %2").arg(at + 1).arg(count);
    }
    status_->setText(status);
    placeStatus(width());
}

int NavBar::buttonsWidth() const
{
    // The row without the status line: the buttons and separators at their smallest.
    int w = 0, items = 0;
    for (int i = 0; i < buttonRow_->count(); ++i) {
        QWidget* widget = buttonRow_->itemAt(i)->widget();
        if (!widget || widget == status_)
            continue;
        // As the layout sizes it: a button never narrower than the width it was given at least.
        const int least = widget->minimumSizeHint().width() > 0 ? widget->minimumSizeHint().width() : widget->sizeHint().width();
        w += std::max(least, widget->minimumWidth());
        ++items;
    }
    return w + std::max(0, items - 1) * buttonRow_->spacing();
}

QSize NavBar::minimumSizeHint() const
{
    // The status line moves under the buttons on a narrow window, so only the buttons bound
    // how narrow the screen may be.
    const QSize hint = QWidget::minimumSizeHint();
    return {std::min(hint.width(), buttonsWidth()), hint.height()};
}

void NavBar::placeStatus(int width)
{
    const bool beside = width >= buttonsWidth() + buttonRow_->spacing() * 2 + status_->sizeHint().width();
    if (beside == (status_->parentWidget() && buttonRow_->indexOf(status_) >= 0))
        return;
    auto* rows = static_cast<QVBoxLayout*>(layout());
    if (beside) {
        rows->removeWidget(status_);
        buttonRow_->addWidget(status_);
    } else {
        buttonRow_->removeWidget(status_);
        rows->addWidget(status_);
    }
    updateGeometry();
}

void NavBar::resizeEvent(QResizeEvent* event)
{
    placeStatus(event->size().width());
    QWidget::resizeEvent(event);
}

} // namespace forms
