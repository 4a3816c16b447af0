#include "crashes/day_picker.h"

#include "crashes/crash_computed.h"

namespace crashes {

DayPicker::DayPicker(QWidget* parent) : PickOnlyComboBox(parent)
{
    setEditable(false);
    for (const QString& code : weekdayCodes())
        addItem(weekdayName(code), code);
    setCurrentIndex(-1);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index < 0 || isReadOnly())
            return;
        userChanged_ = true;
        cleared_ = false;
        emit dayPicked(code());
    });
}

void DayPicker::clearChoice()
{
    {
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
    }
    userChanged_ = true;
    cleared_ = true;
    emit dayPicked(QString());
}

void DayPicker::setCode(const QString& stored)
{
    const QSignalBlocker block(this);
    stored_ = stored;
    userChanged_ = false;
    cleared_ = false;
    if (hasUnlisted_) {
        removeItem(0);
        hasUnlisted_ = false;
    }
    if (stored.trimmed().isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    const int i = findData(stored.trimmed().toUpper());
    if (i >= 0) {
        setCurrentIndex(i);
        return;
    }
    insertItem(0, stored.trimmed(), stored);
    hasUnlisted_ = true;
    setCurrentIndex(0);
}

QString DayPicker::code() const
{
    if (cleared_)
        return {};
    if (!userChanged_ || currentIndex() < 0 || (hasUnlisted_ && currentIndex() == 0))
        return stored_;
    return currentData().toString();
}

} // namespace crashes
