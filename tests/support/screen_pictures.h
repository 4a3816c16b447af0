#pragma once
// Pictures of screens as a person looks at them, and the checks a picture alone would not
// catch: every label shows its whole text, no two visible controls lie over each other, the
// fields never scroll sideways, and the command buttons are in sight without scrolling.
// A picture goes under the test's own temporary folder, in "shots", or into the folder the
// environment variable ROADOFFICE_SHOTS names, for a person to look at after the run.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace testsupport {

inline QString savePicture(QWidget& widget, const QString& folder, const QString& name)
{
    const QString shots = qEnvironmentVariable("ROADOFFICE_SHOTS", QDir(folder).filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
    const QString path = QDir(shots).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    std::printf("picture: %s\n", path.toLocal8Bit().constData());
    return path;
}

// Every label shows its whole text at the size the layout gave it.
inline void expectLabelsUnclipped(QWidget& widget)
{
    for (QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        // Without word wrap a label's smallest size is its whole text.
        EXPECT_LE(label->minimumSizeHint().width(), label->width())
            << widget.objectName().toStdString() << ": \"" << label->text().toStdString() << "\" is cut";
    }
}

// No two visible controls of the screen (labels with text, buttons, fields, lists, tab bars)
// share any pixel. A control's own parts (a drop-down's line edit, a list's cells) are not
// counted apart, and a picture behind the screen is no control.
inline void expectNoOverlappingControls(QWidget& widget)
{
    auto isControl = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return !label->text().isEmpty();
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
               qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w);
    };
    auto insideControl = [&](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != &widget; p = p->parentWidget())
            if (isControl(p))
                return true;
        return false;
    };
    std::vector<std::pair<QWidget*, QRect>> controls;
    for (QWidget* w : widget.findChildren<QWidget*>()) {
        if (!w->isVisible() || !isControl(w) || insideControl(w) || w->window() != widget.window())
            continue;
        QRect r(w->mapTo(&widget, QPoint(0, 0)), w->size());
        // What a scrolling area clips away is not on the screen to overlap anything.
        for (QWidget* p = w->parentWidget(); p && p != &widget; p = p->parentWidget())
            r &= QRect(p->mapTo(&widget, QPoint(0, 0)), p->size());
        if (!r.isEmpty())
            controls.emplace_back(w, r);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                << widget.objectName().toStdString() << ": " << controls[i].first->metaObject()->className() << " "
                << controls[i].first->objectName().toStdString() << " and "
                << controls[j].first->metaObject()->className() << " " << controls[j].first->objectName().toStdString()
                << " overlap";
}

// Every column of a list is wide enough for its heading (each line of it) and for the text of
// every row it shows, so that nothing reads cut short ("YELL..." for "YELLOW"). A column the
// view hides, or one a list scrolls sideways to, counts all the same.
inline void expectColumnsReadable(QTableView& view)
{
    QAbstractItemModel* model = view.model();
    if (!model)
        return;
    QStyle* style = view.style();
    // What a cell and a heading keep free beside their text.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    QHeaderView* header = view.horizontalHeader();
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QFont headerFont = header->font();
    headerFont.setBold(true); // at its widest: the heading of a chosen column is bold
    const QFontMetrics headerMetrics(headerFont);
    const int rows = std::min(model->rowCount(), 200);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view.isColumnHidden(c))
            continue;
        const int width = view.columnWidth(c);
        const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        for (const QString& line : heading.split(QLatin1Char('\n')))
            EXPECT_LE(headerMetrics.horizontalAdvance(line) + headerMargin, width)
                << view.window()->objectName().toStdString() << ": heading \"" << line.toStdString() << "\" is cut";
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            const QFontMetrics metrics(fontData.isValid() ? fontData.value<QFont>() : view.font());
            EXPECT_LE(metrics.horizontalAdvance(text.trimmed()) + cellMargin, width)
                << view.window()->objectName().toStdString() << ": \"" << text.trimmed().toStdString()
                << "\" in column \"" << heading.toStdString() << "\" is cut";
        }
    }
}

// Every visible text box shows the whole of what it holds, where the window leaves the box its
// room: a box the layout squeezed past its value ("01/31/1" of a date) reads as another value.
inline void expectTextBoxesShowTheirValues(QWidget& widget)
{
    for (QLineEdit* edit : widget.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->displayText().isEmpty() || edit->window() != widget.window()
            || qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        const QMargins text = edit->textMargins();
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        // The box keeps two pixels free on each side of its text, inside its frame.
        const int room = edit->contentsRect().width() - text.left() - text.right() - 2 * frame - 4;
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->displayText()), room)
            << widget.objectName().toStdString() << ": " << edit->objectName().toStdString() << " shows \""
            << edit->displayText().toStdString() << "\" cut at " << widget.width() << "x" << widget.height();
    }
}

// No scrolling area of the screen needs to scroll sideways: a column pushed out to the right
// is one the user does not know is there. (Lists, which scroll their columns, are no such area.)
inline void expectNoSidewaysScrolling(QWidget& widget)
{
    for (QScrollArea* area : widget.findChildren<QScrollArea*>()) {
        if (!area->isVisible() || !area->widget())
            continue;
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0)
            << widget.objectName().toStdString() << ": " << area->objectName().toStdString() << " scrolls sideways at "
            << widget.width() << "x" << widget.height() << " (its content needs " << area->widget()->width()
            << " of " << area->viewport()->width() << ")";
    }
}

// Every command button of the screen is wholly in sight: inside the window and not cut by the
// viewport of a scrolling area, so the user never scrolls to find how to end or run the work.
inline void expectCommandsInSight(QWidget& widget)
{
    for (QPushButton* button : widget.findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->window() != widget.window())
            continue;
        const QRect whole(button->mapTo(&widget, QPoint(0, 0)), button->size());
        QRect seen = whole & widget.rect();
        for (QWidget* p = button->parentWidget(); p && p != &widget; p = p->parentWidget())
            seen &= QRect(p->mapTo(&widget, QPoint(0, 0)), p->size());
        EXPECT_EQ(seen, whole) << widget.objectName().toStdString() << ": button \"" << button->text().toStdString()
                               << "\" (" << button->objectName().toStdString() << ") is not wholly in sight at "
                               << widget.width() << "x" << widget.height();
    }
}

// The picture and every check.
inline QString expectWholeScreen(QWidget& widget, const QString& folder, const QString& name)
{
    const QString path = savePicture(widget, folder, name);
    expectLabelsUnclipped(widget);
    expectNoOverlappingControls(widget);
    expectNoSidewaysScrolling(widget);
    expectCommandsInSight(widget);
    return path;
}

} // namespace testsupport
