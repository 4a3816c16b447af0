#include "forms/modal_wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace forms {

namespace {

std::function<void(ModalWait&)>& watcher()
{
    static std::function<void(ModalWait&)> w;
    return w;
}

// Ends a hold on the first key press or click anywhere in the program.
class HoldBreaker : public QObject {
public:
    explicit HoldBreaker(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            loop_.quit();
            return true;
        }
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

ModalWait::ModalWait(QWidget* parent, QString text, int timeoutMs)
    : parent_(parent), text_(std::move(text)), timeoutMs_(timeoutMs)
{
}

ModalWait::~ModalWait() = default;

void ModalWait::setWatcher(std::function<void(ModalWait&)> w)
{
    watcher() = std::move(w);
}

void ModalWait::end(Outcome outcome)
{
    if (ended_)
        return;
    ended_ = true;
    outcome_ = outcome;
    if (quit_)
        quit_();
}

void ModalWait::finish() { end(Outcome::Finished); }
void ModalWait::cancel() { end(Outcome::Cancelled); }

ModalWait::Outcome ModalWait::run()
{
    if (ended_)
        return outcome_;
    QProgressDialog dialog(text_, QStringLiteral("Cancel"), 0, 0, parent_);
    dialog.setObjectName(QStringLiteral("modalWait"));
    dialog.setWindowTitle(QStringLiteral("Please wait"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    connect(&dialog, &QProgressDialog::canceled, this, &ModalWait::cancel);
    dialog.show();

    QEventLoop loop;
    quit_ = [&loop] { loop.quit(); };
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { end(Outcome::TimedOut); });
    timer.start(timeoutMs_);
    if (watcher()) {
        QPointer<ModalWait> self(this);
        QTimer::singleShot(0, &loop, [self] {
            if (self && !self->ended_ && watcher())
                watcher()(*self);
        });
    }
    if (!ended_)
        loop.exec(QEventLoop::AllEvents);
    quit_ = nullptr;
    dialog.hide();
    return outcome_;
}

void ModalWait::hold(int ms)
{
    QEventLoop loop;
    HoldBreaker breaker(loop);
    qApp->installEventFilter(&breaker);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeEventFilter(&breaker);
}

} // namespace forms
