#include "forms/notice_bar.h"

#include "forms/notices.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace forms {

namespace {

struct Strips {
    QList<QPointer<NoticeBar>> all;
    QPointer<NoticeBar> lastActive;
    bool connected = false;
};

Strips& strips()
{
    static Strips s;
    return s;
}

// The window a dialog belongs to: its own, or the window of the widget that opened it.
bool worksIn(const QWidget* active, const QWidget* window)
{
    for (const QWidget* w = active; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == window)
            return true;
    return false;
}

} // namespace

NoticeBar::NoticeBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("noticeBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 3, 3);
    row->setSpacing(6);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("noticeText"));
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setMinimumWidth(0);
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_, 1);
    recentButton_ = new QToolButton(this);
    recentButton_->setObjectName(QStringLiteral("noticeRecent"));
    recentButton_->setText(QStringLiteral("Recent"));
    recentButton_->setToolTip(QStringLiteral("The recent notices of this window"));
    recentButton_->setPopupMode(QToolButton::InstantPopup);
    recentButton_->setEnabled(false);
    recentButton_->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(recentButton_);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const QString& t : recentShown())
            menu->addAction(t)->setEnabled(false);
    });
    recentButton_->setMenu(menu);
    row->addWidget(recentButton_, 0, Qt::AlignTop);

    Strips& s = strips();
    s.all.append(this);
    if (!s.connected) {
        s.connected = true;
        QObject::connect(&Notices::instance(), &Notices::shown, qApp, [](const QString& t) {
            if (NoticeBar* bar = NoticeBar::target())
                bar->showNotice(t);
        });
    }
    if (parent)
        parent->window()->installEventFilter(this);
}

NoticeBar::~NoticeBar()
{
    strips().all.removeAll(this);
}

QString NoticeBar::text() const
{
    return label_->text();
}

QStringList NoticeBar::recentShown() const
{
    QStringList out = recent_;
    std::reverse(out.begin(), out.end());
    return out;
}

void NoticeBar::showNotice(const QString& text)
{
    label_->setText(text);
    recent_.append(text);
    while (recent_.size() > kRecentLimit)
        recent_.removeFirst();
    recentButton_->setEnabled(true);
}

NoticeBar* NoticeBar::target()
{
    Strips& s = strips();
    s.all.removeAll(nullptr);
    const QWidget* active = QApplication::activeWindow();
    if (active) {
        // The innermost window first: a screen opened from another screen has its own strip.
        NoticeBar* best = nullptr;
        int bestDepth = -1;
        for (const QPointer<NoticeBar>& bar : s.all) {
            if (!bar->isVisible() || !worksIn(active, bar->window()))
                continue;
            int depth = 0;
            for (const QWidget* w = bar->window(); w->parentWidget(); w = w->parentWidget()->window())
                ++depth;
            if (depth > bestDepth) {
                best = bar;
                bestDepth = depth;
            }
        }
        // The user works in a window without a strip (the main window): its status bar says it.
        return best;
    }
    if (s.lastActive && s.lastActive->isVisible())
        return s.lastActive;
    for (auto it = s.all.rbegin(); it != s.all.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        strips().lastActive = this;
    return QFrame::eventFilter(watched, event);
}

} // namespace forms
