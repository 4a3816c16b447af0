#pragma once
// The "Day" list of the crash entry screen: the seven days by name, storing the three-letter
// code ("SUN" ... "SAT"); no typing. A stored day that is none of the seven (an import's
// "XYZ") is shown as it is and kept until the user picks a day.

#include "crashes/pick_only_combo.h"

namespace crashes {

class DayPicker : public PickOnlyComboBox {
    Q_OBJECT
public:
    explicit DayPicker(QWidget* parent = nullptr);

    void setCode(const QString& stored);
    QString code() const;
    bool userChanged() const { return userChanged_; }

signals:
    void dayPicked(const QString& code); // a day picked, or blank when cleared

protected:
    void clearChoice() override;

private:
    QString stored_;
    bool hasUnlisted_ = false;
    bool userChanged_ = false;
    bool cleared_ = false;
};

} // namespace crashes
