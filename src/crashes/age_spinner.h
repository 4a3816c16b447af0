#pragma once
// The age of a unit's person: a spinner whose arrows step from 0 to 999. Typed text is taken
// as it is and checked when the field is left, so that a value past 999 is refused with a
// message rather than silently cut, and a stored age the arrows could never reach (an import's
// 1500) is still shown as it is.

#include <QAbstractSpinBox>

namespace crashes {

class AgeSpinner : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit AgeSpinner(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
};

} // namespace crashes
