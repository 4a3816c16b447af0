#include "forms/date_picker.h"

#include "forms/lookup_context.h"
#include "forms/notices.h"
#include "forms/screen_style.h"

#include "data/data_error.h"
#include "data/globals.h"
#include "data/names.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace forms {

namespace {

const QString kTitle = QStringLiteral("Select Date");

std::function<void(DatePicker&)>& shownHook()
{
    static std::function<void(DatePicker&)> hook;
    return hook;
}

// The picker opens where it was laid out: near the calling window's top left corner.
void placeOver(QWidget* picker, QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    const QPoint origin = window ? window->geometry().topLeft() : QPoint(0, 0);
    picker->move(origin + QPoint(60, 60));
}

} // namespace

void setDatePickerShownHook(std::function<void(DatePicker&)> hook)
{
    shownHook() = std::move(hook);
}

DateTarget::DateTarget(data::Workspace& workspace, QString name, Kind kind)
    : workspace_(&workspace), name_(std::move(name).trimmed()), kind_(kind)
{
}

bool DateTarget::write(const QDate& date) const
{
    const data::Target target = data::Target::resolve(name_, *workspace_, workspace_->globals());
    const auto wanted = kind_ == Kind::Field ? data::Target::Kind::Field : data::Target::Kind::Variable;
    if (target.kind() != wanted) {
        Notices::instance().show(kind_ == Kind::Field
                                     ? QStringLiteral("The date was not stored: \"%1\" names no field of a current record").arg(name_)
                                     : QStringLiteral("The date was not stored: \"%1\" names no variable of this screen").arg(name_));
        return false;
    }
    try {
        return target.write(data::Value::date(date));
    } catch (const dbf::EngineError& e) {
        Notices::instance().show(QString::fromStdString(e.what()));
    }
    return false;
}

DatePicker::DatePicker(DateTarget target, const QDate& start, QWidget* parent, bool modeless)
    : QDialog(parent, modeless ? Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      target_(std::move(target))
{
    setObjectName(QStringLiteral("seldate"));
    setWindowTitle(kTitle);
    setModal(!modeless);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* heading = new QLabel(kTitle, this);
    heading->setObjectName(QStringLiteral("Label1"));
    style::makeHeading(heading);
    layout->addWidget(heading);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("ole_date"));
    calendar_->setGridVisible(true);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (start.isValid())
        calendar_->setSelectedDate(start);
    layout->addWidget(calendar_);

    auto* hint = new QLabel(QStringLiteral("Click a day or press Enter to choose it; Esc closes without choosing."), this);
    style::makeHint(hint);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // Keys reach the picker before the calendar: Esc must never be taken as a choice.
    calendar_->installEventFilter(this);
    for (QWidget* child : calendar_->findChildren<QWidget*>())
        child->installEventFilter(this);
    connect(calendar_, &QCalendarWidget::clicked, this, &DatePicker::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &DatePicker::pick);
    placeOver(this, parent);
}

void DatePicker::pick(const QDate& date)
{
    if (!date.isValid())
        return;
    written_ = target_.write(date);
    if (written_)
        emit datePicked(date);
    accept();
}

bool DatePicker::event(QEvent* event)
{
    // Whenever the picker comes to the front, the calendar is ready for a choice.
    if (event->type() == QEvent::WindowActivate)
        calendar_->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool getdate(data::Workspace& workspace, QWidget* parent)
{
    DatePicker picker(DateTarget(workspace, workspace.globals().text(kLookupTarget), DateTarget::Kind::Field), QDate(),
                      parent);
    if (shownHook())
        shownHook()(picker);
    picker.exec();
    return picker.written();
}

DatePicker* getdate2(data::Workspace& workspace, QWidget* parent)
{
    auto* picker = new DatePicker(DateTarget(workspace, workspace.globals().text(kLookupTarget), DateTarget::Kind::Variable),
                                  QDate::currentDate(), parent, true);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}

} // namespace forms
