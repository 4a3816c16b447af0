#pragma once
// What a picture of a screen shows that a test can check: no label cut short, no two visible
// controls on top of each other, every control inside the window. The picture itself is kept
// in a folder the test names, for a person to look at.

#include <QAbstractButton>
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

namespace testsupport {

// The controls a user sees and works with: labels, text boxes, memos, lists and buttons.
inline QList<QWidget*> visibleControls(QWidget& window)
{
    QList<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                             || qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w)
                             || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        // Parts of a compound control (a combo box's line edit, a tab bar's scroll buttons).
        if (!control || qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QTabBar*>(w->parentWidget())
            || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->text().isEmpty())
            continue;
        out.append(w);
    }
    return out;
}

inline QRect inWindow(QWidget& window, QWidget* w)
{
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// Every label shows its whole text at the size the layout gave it.
inline void expectLabelsWhole(QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap())
            continue;
        EXPECT_LE(label->minimumSizeHint().width(), label->width())
            << window.objectName().toStdString() << ": \"" << label->text().toStdString() << "\" is cut";
    }
}

// No two visible controls share a pixel, and each lies inside the window.
inline void expectNoOverlaps(QWidget& window)
{
    const QList<QWidget*> controls = visibleControls(window);
    const QRect whole = window.rect();
    for (int i = 0; i < controls.size(); ++i) {
        const QRect a = inWindow(window, controls[i]);
        EXPECT_TRUE(whole.contains(a)) << controls[i]->objectName().toStdString() << " lies outside the window";
        for (int j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                continue;
            const QRect b = inWindow(window, controls[j]);
            EXPECT_FALSE(a.intersects(b)) << controls[i]->metaObject()->className() << " \""
                                          << controls[i]->objectName().toStdString() << "\" overlaps "
                                          << controls[j]->metaObject()->className() << " \""
                                          << controls[j]->objectName().toStdString() << "\"";
        }
    }
}

// Saves the picture as `folder`/`name`.png (the test's own folder, or the one named by the
// environment variable ROADOFFICE_SHOTS for a person to look at).
inline QString savePicture(QWidget& window, const QString& folder, const QString& name)
{
    const QString chosen = qEnvironmentVariable("ROADOFFICE_SHOTS", folder);
    QDir().mkpath(chosen);
    const QString path = QDir(chosen).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
    return path;
}

} // namespace testsupport
