#pragma once
// A wait on the one user-interface thread for something that answers later (a serial device,
// a web service): a modal window with the reason and a Cancel button, in front of every other
// window so that nothing else can be clicked or typed meanwhile, ended by finish(), by its
// time-out or by Cancel. Tests watch every wait as it starts (setWatcher) to press Cancel.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace forms {

class ModalWait : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Finished, TimedOut, Cancelled };

    ModalWait(QWidget* parent, QString text, int timeoutMs);
    ~ModalWait() override;

    // Blocks (serving events) until finish(), the time-out or Cancel. A finish() that came
    // before run() ends it at once.
    Outcome run();
    void finish();
    void cancel();
    QString text() const { return text_; }

    // Called once each wait is running, with the wait (nullptr: no watcher).
    static void setWatcher(std::function<void(ModalWait&)> watcher);

    // Holds the caller for `ms` milliseconds, serving events; a key press or a click ends it
    // sooner (a notice shown "for one second").
    static void hold(int ms);

private:
    void end(Outcome outcome);

    QWidget* parent_;
    QString text_;
    int timeoutMs_;
    bool ended_ = false;
    Outcome outcome_ = Outcome::Finished;
    std::function<void()> quit_;
};

} // namespace forms
