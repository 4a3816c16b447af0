#pragma once
// The hint line under a screen's fields: the status text of the control that has the focus
// ("Press F10 for Popup of Townships"), so the user sees what the field offers while typing in
// it. Hints only: what a command did or why it failed goes to the window's notice bar
// (notice_bar.h), never here as well.
//
// The focus on a control of the line's own window shows that control's statusTip (one without,
// such as a navigation button, clears the line); the focus in another window (a lookup list
// opened from the field) leaves the hint as it is.

#include <QLabel>

namespace forms {

class FocusHintLine : public QLabel {
    Q_OBJECT
public:
    explicit FocusHintLine(QWidget* parent);
    ~FocusHintLine() override;

private:
    void follow(QWidget* focused);
};

} // namespace forms
