#include "frame/browse_filter_dialog.h"

#include "frame/browse_grid_window.h"

#include "data/cursor.h"
#include "data/expression.h"
#include "data/globals.h"
#include "data/runtime.h"
#include "data/value.h"
#include "data/workspace.h"
#include "forms/notices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

data::Globals& globals() { return data::Runtime::current().globals(); }

QString dateText(const QDate& d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }

} // namespace

BrowseFilterDialog::BrowseFilterDialog(const BrowseFilterSpec& browse, data::Workspace* workspace, QWidget* parent)
    : RptForm(parent, workspace), spec_(browse)
{
    setObjectName(spec_.objectName);
    setWindowTitle(spec_.title);
    Label1->setText(QStringLiteral("Browse Form Selection Screen"));
    if (spec_.declare) spec_.declare(globals());
    if (spec_.dispatcher) setDispatcher(spec_.dispatcher);
    setLookupRequiresTextBox(spec_.lookupNeedsTextBox);

    auto* box = new QVBoxLayout(body());
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Include"), body()), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("FROM"), body()), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("TO"), body()), 0, 2);
    int row = 1;
    for (const forms::BrowseRange& r : spec_.ranges) {
        grid->addWidget(new QLabel(r.caption, body()), row, 0);
        int column = 1;
        for (const QString& name : {r.lower, r.upper}) {
            if (QWidget* picked = spec_.picker ? spec_.picker(r, name, body()) : nullptr) {
                picked->setObjectName(name);
                pickers_.insert(name, picked);
                grid->addWidget(picked, row, column++);
                continue;
            }
            auto* edit = new QLineEdit(body());
            edit->setObjectName(name);
            if (r.kind == forms::BrowseRange::Kind::Date) {
                edit->setInputMask(QStringLiteral("99/99/9999"));
                edit->setText(dateText(globals().date(name)));
            } else {
                const int width = r.typedWidth > 0 ? r.typedWidth : r.width;
                edit->setMaxLength(width);
                edit->setText(globals().text(name).left(width));
                // Typed letters become capitals, as the bound is compared.
                connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
                    const int at = edit->cursorPosition();
                    edit->setText(t.toUpper());
                    edit->setCursorPosition(at);
                });
                const int chars = std::max(width, 4);
                edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('W'))) / 2 + 12);
            }
            const QString status = name == r.lower ? r.statusLower : r.statusUpper;
            if (!status.isEmpty()) {
                edit->setToolTip(status);
                edit->setStatusTip(status);
                setRightClickLookup(edit); // a right-click presses F10
            }
            fields_.insert(name, edit);
            grid->addWidget(edit, row, column++);
        }
        ++row;
    }
    box->addLayout(grid);

    auto* options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Sort Order"), body()), 0, 0);
    sort_ = new QComboBox(body());
    sort_->setObjectName(QStringLiteral("rpt_srt7"));
    sort_->addItems(spec_.sortOrders);
    sort_->setCurrentText(globals().text(QStringLiteral("rpt_srt7")));
    options->addWidget(sort_, 0, 1);
    if (spec_.editingChoice) {
        options->addWidget(new QLabel(QStringLiteral("Allow Editing in Browse Window?"), body()), 1, 0);
        editing_ = new QComboBox(body());
        editing_->setObjectName(QStringLiteral("brsrd1"));
        editing_->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
        editing_->setCurrentText(globals().text(QStringLiteral("brsrd1"), QStringLiteral("No")));
        options->addWidget(editing_, 1, 1);
    }
    options->setColumnStretch(2, 1);
    box->addLayout(options);

    auto* buttons = new QHBoxLayout;
    const struct { const char* name; const char* caption; forms::BrowseButton button; } group[] = {
        {"cmdcont", "Browse/&New Filter", forms::BrowseButton::NewFilter},
        {"cmdexit", "&Exit", forms::BrowseButton::Exit},
        {"Command1", "Browse/&Previous Filter", forms::BrowseButton::PreviousFilter},
        {"Command2", "Browse/&Clear Filter", forms::BrowseButton::ClearFilter},
    };
    for (const auto& g : group) {
        auto* b = new QPushButton(QString::fromLatin1(g.caption), body());
        b->setObjectName(QString::fromLatin1(g.name));
        b->setAutoDefault(false);
        const forms::BrowseButton which = g.button;
        connect(b, &QPushButton::clicked, this, [this, which] { press(which); });
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    box->addStretch(1);
}

BrowseFilterDialog::~BrowseFilterDialog()
{
    finish();
}

bool BrowseFilterDialog::takeBounds()
{
    for (const forms::BrowseRange& r : spec_.ranges) {
        for (const QString& name : {r.lower, r.upper}) {
            QLineEdit* edit = fields_.value(name);
            if (!edit) continue; // a picker keeps its variable itself
            if (r.kind == forms::BrowseRange::Kind::Date) {
                const QString digits = QString(edit->text()).remove(QLatin1Char('/')).trimmed();
                QDate d;
                if (!digits.isEmpty()) {
                    d = QDate::fromString(edit->text(), kDateFormat);
                    if (!d.isValid()) {
                        forms::Notices::instance().show(
                            QStringLiteral("%1 is not a date; nothing was browsed").arg(edit->text()));
                        edit->setFocus(Qt::OtherFocusReason);
                        return false;
                    }
                }
                globals().set(name, data::Value::date(d));
            } else {
                globals().set(name, data::Value::text(forms::BrowseCondition::boundText(edit->text(), r.width)));
            }
        }
    }
    globals().set(QStringLiteral("rpt_srt7"), data::Value::text(sort_->currentText()));
    if (editing_) globals().set(QStringLiteral("brsrd1"), data::Value::text(editing_->currentText()));
    return true;
}

void BrowseFilterDialog::press(forms::BrowseButton button)
{
    if (button != forms::BrowseButton::Exit && !takeBounds()) return;
    data::Cursor* table = workspace().find(spec_.table);
    if (table && button != forms::BrowseButton::Exit) {
        workspace().select(spec_.table);
        const QString condition = button == forms::BrowseButton::NewFilter ? spec_.condition(globals()) : QString();
        const QString tag = button == forms::BrowseButton::NewFilter ? spec_.orderTag(globals()) : QString();
        const forms::BrowseStep step =
            forms::applyBrowseButton(*table, button, tag, condition, workspace().context(spec_.table));
        if (!step.problem.isEmpty()) forms::Notices::instance().show(step.problem);
        esc_ = step.openGrid && browseGrid(*table);
    } else {
        esc_ = false;
    }
    close();
}

bool BrowseFilterDialog::browseGrid(data::Cursor& table)
{
    if (spec_.grid.columns.empty()) return false;
    BrowseGridOptions options;
    options.title = spec_.grid.title;
    options.columns = spec_.grid.columns;
    options.editable = spec_.grid.alwaysEditable
                       || (editing_ && editing_->currentText() == QLatin1String("Yes"));
    options.deletionMarks = spec_.grid.deletionMarks;
    options.layout = options.editable ? spec_.grid.editableLayout : spec_.grid.readOnlyLayout;
    options.check = spec_.grid.check;
    BrowseGridWindow window(table, std::move(options), this);
    window.setWindowModality(Qt::ApplicationModal);
    grid_ = &window;
    window.exec();
    grid_ = nullptr;
    return window.leftWithEsc();
}

QString BrowseFilterDialog::variableOf(const QWidget* control) const
{
    for (const QWidget* w = control; w && w != this; w = w->parentWidget()) {
        for (auto it = fields_.constBegin(); it != fields_.constEnd(); ++it)
            if (it.value() == w) return it.key();
        for (auto it = pickers_.constBegin(); it != pickers_.constEnd(); ++it)
            if (it.value() == w) return it.key();
        if (w == sort_) return QStringLiteral("rpt_srt7");
        if (editing_ && w == editing_) return QStringLiteral("brsrd1");
    }
    return {};
}

void BrowseFilterDialog::lookupKey()
{
    // What is typed counts before the list opens, and the redraw after it shows the typing
    // of every other field again: the text bounds go to their variables first.
    for (const forms::BrowseRange& r : spec_.ranges) {
        if (r.kind == forms::BrowseRange::Kind::Date) continue;
        for (const QString& name : {r.lower, r.upper})
            if (QLineEdit* edit = fields_.value(name))
                globals().set(name, data::Value::text(forms::BrowseCondition::boundText(edit->text(), r.width)));
    }
    RptForm::lookupKey();
}

QString BrowseFilterDialog::lookupTargetOf(QWidget* focused) const
{
    return variableOf(focused);
}

void BrowseFilterDialog::afterLookup(QWidget* focused)
{
    Q_UNUSED(focused);
    for (const forms::BrowseRange& r : spec_.ranges) {
        if (r.kind == forms::BrowseRange::Kind::Date) continue;
        const int width = r.typedWidth > 0 ? r.typedWidth : r.width;
        for (const QString& name : {r.lower, r.upper})
            if (QLineEdit* edit = fields_.value(name))
                edit->setText(globals().text(name).left(width));
    }
}

void BrowseFilterDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        esc_ = true;
        close();
        return;
    }
    RptForm::keyPressEvent(event);
}

void BrowseFilterDialog::closeEvent(QCloseEvent* event)
{
    finish();
    RptForm::closeEvent(event);
}

void BrowseFilterDialog::finish()
{
    if (finished_) return;
    finished_ = true;
    if (spec_.release) spec_.release(globals());
    if (data::Cursor* table = workspace().find(spec_.table)) {
        const forms::BrowseFilterStore::Result r = forms::storeBrowseFilter(*table);
        if (r.failed()) forms::Notices::instance().show(r.message);
        workspace().select(spec_.table);
    }
}

} // namespace frame
