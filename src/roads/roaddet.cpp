#include "roads/roaddet.h"

#include "roads/roaddet_model.h"

#include "forms/screen_style.h"

#include <QApplication>
#include <QHeaderView>

namespace roads {

RoadDetailGrid::RoadDetailGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("Roaddet1"));
    forms::style::makeList(this);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setShowGrid(true);
    setTabKeyNavigation(true);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    // The column shown last takes up what is left, so the grid never ends in an empty band.
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(RoadGridLayout::kMinWidth);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) {
                // The menu acts on the row the user clicked, not on one chosen earlier.
                const QModelIndex at = indexAt(p);
                if (at.isValid())
                    setCurrentIndex(at);
                emit menuRequested(viewport()->mapToGlobal(p));
            });
}

RoadGridLayout RoadDetailGrid::designLayout()
{
    RoadGridLayout l;
    for (int c = 0; c < RoadGridLayout::kColumns; ++c) {
        l.order[size_t(c)] = c + 1;
        l.width[size_t(c)] = historyColumns()[size_t(c)].width;
    }
    return l;
}

RoadGridLayout RoadDetailGrid::currentLayout() const
{
    const QHeaderView* header = horizontalHeader();
    RoadGridLayout l;
    for (int c = 0; c < RoadGridLayout::kColumns; ++c) {
        l.order[size_t(c)] = header->visualIndex(c) + 1;
        l.width[size_t(c)] = std::clamp(header->sectionSize(c), RoadGridLayout::kMinWidth, RoadGridLayout::kMaxWidth);
    }
    return l;
}

void RoadDetailGrid::applyLayout(const RoadGridLayout& layout)
{
    if (!layout.isValid())
        return;
    QHeaderView* header = horizontalHeader();
    // Place the columns position by position, leftmost first, so each move leaves the columns
    // already placed where they are.
    for (int position = 0; position < RoadGridLayout::kColumns; ++position) {
        for (int c = 0; c < RoadGridLayout::kColumns; ++c) {
            if (layout.order[size_t(c)] == position + 1) {
                header->moveSection(header->visualIndex(c), position);
                break;
            }
        }
    }
    for (int c = 0; c < RoadGridLayout::kColumns; ++c)
        header->resizeSection(c, layout.width[size_t(c)]);
}

QString RoadDetailGrid::activeBinding() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? RoadHistoryModel::bindingOf(current.column()) : QString();
}

void RoadDetailGrid::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = QApplication::focusWidget();
    if (editor && viewport()->isAncestorOf(editor)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void RoadDetailGrid::cancelEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = QApplication::focusWidget();
    if (editor && viewport()->isAncestorOf(editor))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

int64_t RoadDetailGrid::currentRecno() const
{
    auto* m = qobject_cast<RoadHistoryModel*>(model());
    const QModelIndex current = currentIndex();
    return m && current.isValid() ? m->recnoAt(current.row()) : 0;
}

void RoadDetailGrid::selectRecno(int64_t recno)
{
    auto* m = qobject_cast<RoadHistoryModel*>(model());
    if (!m)
        return;
    const int row = m->rowOf(recno);
    if (row < 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    setCurrentIndex(m->index(row, column));
}

} // namespace roads
