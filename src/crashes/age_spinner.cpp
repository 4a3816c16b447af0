#include "crashes/age_spinner.h"

#include <QLineEdit>

namespace crashes {

namespace {
constexpr int kMin = 0;
constexpr int kMax = 999;
} // namespace

AgeSpinner::AgeSpinner(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
}

QString AgeSpinner::text() const
{
    return lineEdit()->text();
}

void AgeSpinner::setText(const QString& text)
{
    lineEdit()->setText(text.trimmed());
}

void AgeSpinner::stepBy(int steps)
{
    bool ok = false;
    const int current = text().trimmed().toInt(&ok);
    const int next = std::clamp((ok ? current : 0) + steps, kMin, kMax);
    lineEdit()->setText(QString::number(next));
    emit editingFinished();
}

QValidator::State AgeSpinner::validate(QString& input, int&) const
{
    // Digits and a sign only; the range is checked when the field is left.
    for (QChar c : input)
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char(' '))
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled AgeSpinner::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    bool ok = false;
    const int current = text().trimmed().toInt(&ok);
    StepEnabled e = StepNone;
    if (!ok || current < kMax)
        e |= StepUpEnabled;
    if (ok && current > kMin)
        e |= StepDownEnabled;
    return e;
}

} // namespace crashes
