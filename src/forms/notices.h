#pragma once
// The status-window notice service: every "... File not found", "Popup selection is not
// available for this field" and similar notice goes through here, so the main window shows it
// in its status bar and tests can read what was said.

#include <QObject>
#include <QString>
#include <QStringList>

namespace forms {

class Notices : public QObject {
    Q_OBJECT
public:
    static Notices& instance();

    // The status bar shows only the newest notice; a session that runs for days keeps no
    // more than the last kHistoryLimit of them.
    static constexpr qsizetype kHistoryLimit = 500;

    void show(const QString& text);
    // Each text in turn, oldest first.
    void showEach(const QStringList& texts);
    // The last notices shown since clear(), oldest first (tests read this).
    const QStringList& history() const { return history_; }
    QString last() const { return history_.isEmpty() ? QString() : history_.last(); }
    void clear() { history_.clear(); }

signals:
    void shown(const QString& text);

private:
    QStringList history_;
};

} // namespace forms
