#pragma once
// The resizer `resizable` (on entry screens the member `Resizable2`): AdjustControls re-lays the
// screen's controls to the screen's current size. A screen laid out with Qt layouts is re-laid
// by its layout; controls placed at fixed positions are moved and sized in proportion to the
// size the screen had when captureDesign() recorded them.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <utility>
#include <vector>

class QWidget;

namespace forms {

class Resizable : public QObject {
    Q_OBJECT
public:
    // Watches `form`; with `automatic` every resize of the form calls AdjustControls.
    explicit Resizable(QWidget* form, bool automatic = false);

    // Records the form's size and its direct child controls' geometry as the design.
    void captureDesign();
    void AdjustControls();
    void setAutomatic(bool on) { automatic_ = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    QSize designSize_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> design_;
    bool automatic_;
};

} // namespace forms
