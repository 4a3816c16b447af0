/*
 * Builds the range criteria of a crash selection as a grid, one row per entry of crashCriteria()
 * with a control for the lower and one for the upper bound. Text and date edits and the sort order
 * list are bound through the screen, while code pickers and spinners write their global from their
 * own change signal and are kept in two lists. redraw() and variableOf() work on those lists, and
 * redraw() takes each control's object name as the key to its global. When the globals change from
 * elsewhere, redraw() has to run before pickers and spinners show it.
 */
#include "crashes/crash_criteria_panel.h"

#include "crashes/code_picker.h"
#include "crashes/crash_criteria.h"

#include "data/globals.h"
#include "forms/input_masks.h"
#include "forms/screen.h"
#include "forms/screen_style.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace crashes {

namespace {

class SelectOnEntry : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees FocusIn before the edit does, and a mouse press that brings the focus
        // would clear a selection made now. The selection therefore waits for the next turn of the
        // event loop; with the edit as context, the call is dropped if the edit is destroyed
        // first.
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        // False lets the event go on to the edit, which still needs it to show its cursor.
        return false;
    }
};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

void selectTextOnEntry(QWidget* edit)
{
    // The filter is a child of the edit and goes with it. Widgets other than line edits accept the
    // filter but are left unaffected.
    edit->installEventFilter(new SelectOnEntry(edit));
}

CrashCriteriaPanel::CrashCriteriaPanel(forms::Screen& screen, const CodeLists& codes, const QString& orderCaption,
                                       QWidget* parent)
    : QWidget(parent), screen_(screen)
{
    setObjectName(QStringLiteral("criteria"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    column->addLayout(grid);
    const QFontMetrics metrics(font());
    // Wide bounds scroll within a field of twelve characters, so the panel fits a small screen.
    auto fieldWidth = [&metrics](int characters) {
        return metrics.horizontalAdvance(QString(std::min(characters, 12) + 1, QLatin1Char('Z'))) + 16;
    };

    const auto& criteria = crashCriteria();
    // Rounds up, so an odd count puts the extra row on the left: 18 criteria give 9 and 9, 17
    // would give 9 and 8.
    const int perColumn = int(criteria.size() + 1) / 2;
    for (int part = 0; part < 2; ++part) {
        const int base = part * 4;
        grid->addWidget(heading(QStringLiteral("From"), this), 0, base + 2);
        grid->addWidget(heading(QStringLiteral("To"), this), 0, base + 3);
    }
    for (int i = 0; i < int(criteria.size()); ++i) {
        const CrashCriterion& c = criteria[size_t(i)];
        // With 9 per column, criterion 9 lands in row 1 at base 4, the top of the right half. Each
        // half has four grid columns: caption, second caption, lower bound, upper bound. Row 0
        // holds the headings.
        const int row = 1 + i % perColumn;
        const int base = (i / perColumn) * 4;
        auto* caption = new QLabel(c.caption, this);
        forms::style::makeFieldLabel(caption);
        grid->addWidget(caption, row, base);
        if (!c.secondCaption.isEmpty())
            grid->addWidget(new QLabel(c.secondCaption, this), row, base + 1);
        int at = base + 2;
        for (const QString& variable : {c.lower, c.upper}) {
            QWidget* control = nullptr;
            switch (c.kind) {
            case BoundKind::Code: {
                auto* picker = new CodePicker(codes, CodePicker::Binding::CriteriaVariable, variable, this);
                picker->setObjectName(variable);
                // The variable is captured by value because the loop's reference ends with the
                // loop, while the connection lives on.
                connect(picker, &CodePicker::codePicked, this, [this, variable](const QString& code) {
                    screen_.globals().set(variable, data::Value::text(code));
                });
                pickers_.push_back(picker);
                control = picker;
                break;
            }
            case BoundKind::Number: {
                auto* spin = new QSpinBox(this);
                spin->setObjectName(variable);
                spin->setRange(0, 999);
                // valueChanged also fires when code sets the value, which is why redraw() blocks
                // the spinner's signals.
                connect(spin, &QSpinBox::valueChanged, this, [this, variable](int value) {
                    screen_.globals().set(variable, data::Value::number(int64_t(value)));
                });
                spinners_.push_back(spin);
                control = spin;
                break;
            }
            case BoundKind::Date: {
                auto* edit = new QLineEdit(this);
                edit->setObjectName(variable);
                edit->setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
                edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("99/99/99999")) + 16);
                screen.bind(edit, variable);
                control = edit;
                break;
            }
            case BoundKind::Text: {
                auto* edit = new QLineEdit(this);
                edit->setObjectName(variable);
                // The digits rule wins when a criterion asks for both digits and capitals. The
                // pattern also admits blanks and an empty field.
                if (c.digitsOnly)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), edit));
                else if (c.capitals)
                    edit->setValidator(new forms::UpperCaseMask(edit));
                edit->setFixedWidth(fieldWidth(c.width));
                screen.bind(edit, variable);
                control = edit;
                break;
            }
            }
            if (c.selectsOnEntry)
                selectTextOnEntry(control);
            // The caption's buddy is the lower bound, the first control of the row.
            if (at == base + 2)
                caption->setBuddy(control);
            grid->addWidget(control, row, at++, Qt::AlignLeft);
        }
    }
    // Column 4 holds the right half's captions; its stretch and minimum width keep the two halves
    // apart.
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(4, 12);
    grid->setColumnStretch(7, 1);

    choices_ = new QGridLayout;
    choices_->setHorizontalSpacing(8);
    choices_->setVerticalSpacing(6);
    column->addSpacing(8);
    column->addLayout(choices_);
    auto* orderLabel = new QLabel(orderCaption, this);
    forms::style::makeFieldLabel(orderLabel);
    order_ = new QComboBox(this);
    order_->setObjectName(kSortOrderVariable);
    order_->setEditable(false);
    order_->addItems(crashSortOrders());
    orderLabel->setBuddy(order_);
    screen.bind(order_, kSortOrderVariable);
    // The sort order takes columns 0 and 1 of row 0; columns 2 and 3 and the rows below stay free
    // for the caller of choices().
    choices_->addWidget(orderLabel, 0, 0);
    choices_->addWidget(order_, 0, 1, Qt::AlignLeft);
    choices_->setColumnStretch(1, 1);
    choices_->setColumnStretch(3, 1);
}

void CrashCriteriaPanel::refill()
{
    for (CodePicker* p : pickers_)
        p->refill();
}

void CrashCriteriaPanel::redraw()
{
    const data::Globals& g = screen_.globals();
    for (CodePicker* p : pickers_)
        p->setCode(g.text(p->objectName()));
    for (QSpinBox* s : spinners_) {
        const std::optional<data::Value> v = g.find(s->objectName());
        // Without the block, showing a missing global as 0 could store a 0 that nobody entered.
        const QSignalBlocker block(s);
        // The spinner clamps to its range, so a stored 1200 shows as 999 while the global keeps
        // 1200.
        s->setValue(v && v->type() == data::Value::Type::Number ? int(v->asNumber().toDouble()) : 0);
    }
}

QString CrashCriteriaPanel::variableOf(const QWidget* control) const
{
    // The focus may be in a child, such as the line edit inside a spinner, so the search climbs
    // the parents up to the panel. Null, and the edits and list bound through the screen, give an
    // empty string.
    for (const QWidget* w = control; w && w != this; w = w->parentWidget()) {
        for (CodePicker* p : pickers_)
            if (p == w)
                return p->binding();
        for (QSpinBox* s : spinners_)
            if (s == w)
                return s->objectName();
    }
    return {};
}

} // namespace crashes
