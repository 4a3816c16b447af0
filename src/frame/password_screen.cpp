#include "frame/password_screen.h"

#include "data/globals.h"
#include "frame/password_check.h"
#include "frame/password_hash.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace frame {

namespace {

const QString kEntryVariable = QStringLiteral("okpass");

} // namespace

AccessPasswordScreen::AccessPasswordScreen(data::Globals& globals, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      globals_(globals)
{
    setObjectName(QStringLiteral("nrxpass"));
    setWindowTitle(QString::fromLatin1(kPasswordScreenCaption));
    setModal(true);

    globals_.declare(kEntryVariable, data::Value::text(QString(11, QLatin1Char(' '))));

    auto* heading = new QLabel(QString::fromLatin1(kPasswordScreenHeading), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bigger = heading->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.2);
    bigger.setBold(true);
    heading->setFont(bigger);

    entry_ = new QLineEdit(this);
    entry_->setObjectName(kEntryVariable);
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setMaxLength(password::kMaxLength);
    entry_->installEventFilter(this);
    connect(entry_, &QLineEdit::returnPressed, this, &AccessPasswordScreen::testEntry);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(entry_);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

AccessPasswordScreen::~AccessPasswordScreen()
{
    // The entry must not outlive the screen in a global.
    globals_.release(kEntryVariable);
}

bool AccessPasswordScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            testEntry();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AccessPasswordScreen::testEntry()
{
    if (tested_)
        return;
    tested_ = true;
    const QString typed = entry_->text();
    entry_->clear();
    globals_.set(kEntryVariable, data::Value::text(QString(11, QLatin1Char(' '))));
    const bool ok = testAccessPassword(globals_, typed);
    ok ? QDialog::accept() : QDialog::reject();
}

void AccessPasswordScreen::reject()
{
    if (!tested_) {
        tested_ = true;
        globals_.set(QString::fromLatin1(kRunNowVariable), data::Value::logical(false));
    }
    QDialog::reject();
}

void AccessPasswordScreen::closeEvent(QCloseEvent* event)
{
    if (!tested_) {
        tested_ = true;
        globals_.set(QString::fromLatin1(kRunNowVariable), data::Value::logical(false));
    }
    QDialog::closeEvent(event);
}

} // namespace frame
