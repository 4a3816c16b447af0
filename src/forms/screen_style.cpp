/*
 * Gives labels, lists and scroll areas that the caller has already created one shared look. The
 * functions keep no state and don't depend on one another: each changes the widget it is given,
 * and makeScrollingBody also creates a child widget inside it. Two of them scale the label's
 * current font, so they are meant to run once per label, while the screen is being built.
 */
#include "forms/screen_style.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QTableView>

namespace forms::style {

void makeHeading(QLabel* label)
{
    QFont f = label->font();
    // Scaled from the label's present size, so a second call enlarges it again: 10 pt becomes
    // 13.5, then about 18.2.
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #1f3b5c; padding: 2px 0 4px 0;"));
}

void makeList(QTableView* view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setShowGrid(false);
    // Tab moves on to the next control instead of walking through the cells.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    // Worked out once, from the font the list has now: a line height of 16 gives rows of 24. A
    // font set later does not change it.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setSectionsClickable(false);
    view->setStyleSheet(QStringLiteral(
        "QTableView { border: 1px solid #aab4c0; alternate-background-color: #eef3f8; background: white;"
        " selection-background-color: #2f6ea5; selection-color: white; }"
        "QHeaderView::section { background: #dde5ee; border: none; border-right: 1px solid #c3ccd6;"
        " border-bottom: 1px solid #aab4c0; padding: 4px 6px; font-weight: bold; color: #1f3b5c; }"));
}

void makeHint(QLabel* label)
{
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #5a6570;"));
}

void makeFieldLabel(QLabel* label)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: #24303c;"));
}

QWidget* makeScrollingBody(QScrollArea* scroll)
{
    scroll->setObjectName(QStringLiteral("bodyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field, never to the area
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("body"));
    // The scroll area owns the body from here on and deletes it if another widget is set in its
    // place.
    scroll->setWidget(body);
    return body;
}

} // namespace forms::style
