#pragma once
// The criteria panel of the crash report and crash graph selection screens: the eighteen
// ranges of crash_criteria.h in two columns under "From" and "To", each bound to its global
// (text bounds typed in capitals where the criterion says so, the time in digits, dates as
// MM/DD/YYYY, codes picked from their OH-1 box, ages on spinners from 0 to 999), and the sort
// order list. The report number, date and road name fields select their text when the focus
// enters them, so typing replaces the bound.

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QGridLayout;
class QSpinBox;

namespace forms {
class Screen;
}

namespace crashes {

class CodeLists;
class CodePicker;

class CrashCriteriaPanel : public QWidget {
    Q_OBJECT
public:
    // `codes` must outlive the panel; `orderCaption` is "Report Order" or "Sort Order".
    CrashCriteriaPanel(forms::Screen& screen, const CodeLists& codes, const QString& orderCaption,
                       QWidget* parent = nullptr);

    // The grid below the ranges, for the screen's own choices (two pairs of columns).
    QGridLayout* choices() const { return choices_; }
    QComboBox* sortOrder() const { return order_; }

    // Lists the pickers' codes again, after the code lists were read.
    void refill();
    // Shows the globals in the controls the screen does not bind itself (pickers, spinners).
    void redraw();
    // The variable a control of the panel edits; empty for another control.
    QString variableOf(const QWidget* control) const;

private:
    forms::Screen& screen_;
    QGridLayout* choices_ = nullptr;
    QComboBox* order_ = nullptr;
    std::vector<CodePicker*> pickers_;
    std::vector<QSpinBox*> spinners_;
};

// Makes a line edit select its whole text whenever the focus enters it.
void selectTextOnEntry(QWidget* edit);

} // namespace crashes
