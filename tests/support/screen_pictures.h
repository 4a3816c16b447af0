#pragma once
// Pictures of screens as a person looks at them, and the checks a picture alone would not
// catch: every label shows its whole text, and no two visible controls lie over each other.
// A picture goes under the test's own temporary folder, in "shots", or into the folder the
// environment variable ROADOFFICE_SHOTS names, for a person to look at after the run.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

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

// The picture and both checks.
inline QString expectWholeScreen(QWidget& widget, const QString& folder, const QString& name)
{
    const QString path = savePicture(widget, folder, name);
    expectLabelsUnclipped(widget);
    expectNoOverlappingControls(widget);
    return path;
}

} // namespace testsupport
