#include "frame/screen_picker.h"

#include "forms/screen_style.h"
#include "frame/screen_registry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace frame {

namespace {

constexpr int kIdRole = Qt::UserRole;

} // namespace

ScreenPicker::ScreenPicker(Offers offers, QWidget* parent) : QWidget(parent), offers_(offers)
{
    const bool reports = offers == Offers::Reports;
    setObjectName(QString::fromLatin1(reports ? kReportPicker : kNewOpenDialog));
    setAutoFillBackground(true); // readable over a backdrop picture

    auto* heading = new QLabel(reports ? QStringLiteral("Reports, Graphs and Listings") : QStringLiteral("Open a Screen"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    forms::style::makeHeading(heading);
    auto* hint = new QLabel(reports ? QStringLiteral("Choose a report and press Open to set it up and print it.")
                                    : QStringLiteral("Choose a screen and press Open to work in it."),
                            this);
    hint->setObjectName(QStringLiteral("lblHint"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lstScreens"));
    list_->setHeaderHidden(true);
    list_->setColumnCount(1);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    connect(list_, &QTreeWidget::itemActivated, this, [this] { openCurrent(); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });

    open_ = new QPushButton(QStringLiteral("&Open"), this);
    open_->setObjectName(QStringLiteral("cmdOpen"));
    open_->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(open_, &QPushButton::clicked, this, [this] { openCurrent(); });
    connect(close, &QPushButton::clicked, this, &ScreenPicker::closeRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    refill();
}

void ScreenPicker::refill()
{
    const bool reports = offers_ == Offers::Reports;
    const ScreenRegistry& registry = ScreenRegistry::instance();
    list_->clear();
    QTreeWidgetItem* first = nullptr;
    for (const MenuGroup& g : registry.groups()) {
        QTreeWidgetItem* group = nullptr;
        for (const ScreenEntry& e : registry.all()) {
            if (e.group != g.key || e.report != reports)
                continue;
            if (!group) {
                group = new QTreeWidgetItem(list_, {g.heading});
                group->setFlags(Qt::ItemIsEnabled);
                QFont bold = group->font(0);
                bold.setBold(true);
                group->setFont(0, bold);
            }
            auto* item = new QTreeWidgetItem(group, {e.caption});
            item->setData(0, kIdRole, e.id);
            if (!e.open) {
                item->setFlags(Qt::NoItemFlags);
                item->setToolTip(0, QStringLiteral("%1 is not available in this version").arg(e.caption));
            } else if (!first) {
                first = item;
            }
        }
    }
    list_->expandAll();
    if (first)
        list_->setCurrentItem(first);
    updateButtons();
}

void ScreenPicker::showEvent(QShowEvent* event)
{
    refill();
    list_->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void ScreenPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenPicker::openCurrent()
{
    QTreeWidgetItem* item = list_->currentItem();
    const QString id = item && (item->flags() & Qt::ItemIsSelectable) ? item->data(0, kIdRole).toString() : QString();
    if (!id.isEmpty())
        emit openRequested(id);
}

void ScreenPicker::updateButtons()
{
    QTreeWidgetItem* item = list_->currentItem();
    open_->setEnabled(item && (item->flags() & Qt::ItemIsSelectable) && !item->data(0, kIdRole).toString().isEmpty());
}

} // namespace frame
