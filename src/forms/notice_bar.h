#pragma once
// The notice strip at the foot of every screen window: the notices said while the user works
// in that window show there, where the user is looking, not in the main window's status bar
// behind it. The last one stays until the next; the button beside it reads the recent ones
// back, newest first. A notice goes to the strip of the window the user works in (the active
// one, or the screen that opened the active dialog); with no window active, to the screen
// window that was active last. A window without a strip (the main window) keeps its status bar.

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QLabel;
class QToolButton;

namespace forms {

class NoticeBar : public QFrame {
    Q_OBJECT
public:
    static constexpr qsizetype kRecentLimit = 20;

    explicit NoticeBar(QWidget* parent = nullptr);
    ~NoticeBar() override;

    QString text() const;
    // This window's notices, oldest first.
    const QStringList& recent() const { return recent_; }
    // The button's list as the user sees it, newest first.
    QStringList recentShown() const;

    void showNotice(const QString& text);

    // The strip a notice said now would go to; nullptr when no screen window is open.
    static NoticeBar* target();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QToolButton* recentButton_;
    QStringList recent_;
};

} // namespace forms
