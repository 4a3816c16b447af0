#include "forms/screen.h"

#include "forms/dispatcher.h"
#include "forms/field_values.h"
#include "forms/key_router.h"
#include "forms/notice_bar.h"
#include "forms/notices.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <algorithm>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace forms {

namespace {

struct FieldRef {
    data::Cursor* cursor = nullptr;
    int index = -1;
    const dbf::FieldDef* def = nullptr;
};

FieldRef fieldOf(data::Workspace& ws, const QString& binding)
{
    FieldRef ref;
    const int dot = binding.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return ref;
    ref.cursor = ws.find(binding.left(dot).trimmed());
    if (!ref.cursor)
        return ref;
    ref.index = ref.cursor->fieldIndex(binding.mid(dot + 1).trimmed());
    if (ref.index >= 0)
        ref.def = &ref.cursor->fields().at(size_t(ref.index));
    return ref;
}

// A field definition standing in for a variable's kind, so that typed input is parsed alike.
dbf::FieldDef variableField(const data::Value& current, int typedLength)
{
    using T = data::Value::Type;
    switch (current.type()) {
    case T::Number: return dbf::FieldDef{"", dbf::FieldType::Numeric, 20, std::max(0, current.asNumber().scale())};
    case T::Date: return dbf::FieldDef::date("");
    case T::Logical: return dbf::FieldDef::logical("");
    default:
        return dbf::FieldDef::character("", std::max<int>(typedLength, current.type() == T::Text ? int(current.asText().size()) : 0));
    }
}

} // namespace

bool isSingleLineTextBox(const QWidget* widget)
{
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    if (!edit)
        return false;
    // The editor inside a combo or spin box is part of that control, not a text box.
    const QWidget* parent = edit->parentWidget();
    return !(qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
}

Screen::Screen(QWidget* parent, data::Workspace* workspace)
    : QWidget(parent), workspace_(workspace ? workspace : &data::Runtime::current().shared())
{
    KeyRouter::ensureInstalled();
}

Screen::~Screen()
{
    // The controls outlive this part of the screen: when the window is torn down they lose the
    // focus and would write back through a screen that is already gone.
    for (const auto& [c, b] : bindings_) {
        if (c) {
            disconnect(c, nullptr, this, nullptr);
            if (QLineEdit* inner = qobject_cast<QComboBox*>(c) ? static_cast<QComboBox*>(c.data())->lineEdit() : nullptr)
                disconnect(inner, nullptr, this, nullptr);
            c->removeEventFilter(this);
        }
    }
    bindings_.clear();
    release();
}

void Screen::declareTable(const data::TableDeclaration& table)
{
    tables_.push_back(table);
}

bool Screen::load()
{
    if (loaded_)
        return true;
    loaded_ = true;
    bool ok = true;
    for (const data::TableDeclaration& table : tables_) {
        try {
            workspace_->use(table);
            opened_.append(table.alias);
        } catch (const dbf::EngineError& e) {
            Notices::instance().show(QString::fromStdString(e.what()));
            ok = false;
        }
    }
    if (!tables_.empty() && workspace_->isOpen(tables_.front().alias))
        workspace_->select(tables_.front().alias);
    afterLoad();
    return ok;
}

void Screen::release()
{
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
        workspace_->unuse(*it);
    opened_.clear();
    loaded_ = false;
}

void Screen::bind(QWidget* control, const QString& binding)
{
    bindings_.emplace_back(control, binding);
    control->setProperty("binding", binding);
    connectWriteBack(control);
    if (loaded_)
        readControl(control, binding);
}

QString Screen::bindingOf(const QWidget* control) const
{
    for (const auto& [c, b] : bindings_) {
        if (c == control)
            return b;
    }
    return {};
}

QWidget* Screen::boundControl(const QString& binding) const
{
    for (const auto& [c, b] : bindings_) {
        if (c && b.compare(binding, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

QList<QWidget*> Screen::boundControls() const
{
    QList<QWidget*> out;
    for (const auto& [c, b] : bindings_) {
        if (c)
            out.append(c);
    }
    return out;
}

void Screen::connectWriteBack(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { writeBack(edit); });
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        connect(box, &QCheckBox::clicked, this, [this, box] { writeBack(box); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::activated, this, [this, combo] { writeBack(combo); });
        if (combo->isEditable() && combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] { writeBack(combo); });
    } else if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control)) {
        control->installEventFilter(this);
    }
}

void Screen::redraw()
{
    for (const auto& [c, b] : bindings_) {
        if (c)
            readControl(c, b);
    }
    // Records a filter or an order had to leave out (a number field holding another program's
    // overflow marker where its number was needed) are told once, where the user is looking.
    for (const QString& alias : workspace_->aliases())
        if (data::Cursor* c = workspace_->find(alias))
            if (const QString problem = c->takeValueProblem(); !problem.isEmpty())
                Notices::instance().show(problem);
}

void Screen::readControl(QWidget* control, const QString& binding)
{
    clearRefusedInput(control);
    redrawing_ = true;
    data::Value value;
    const dbf::FieldDef* def = nullptr;
    int textWidth = 0;
    if (binding.contains(QLatin1Char('.'))) {
        const FieldRef ref = fieldOf(*workspace_, binding);
        def = ref.def;
        if (ref.def && !ref.cursor->eof())
            value = ref.cursor->value(ref.index);
        if (def && def->type != dbf::FieldType::Memo)
            textWidth = def->length;
    } else if (auto v = globals().find(binding)) {
        value = *v;
        if (value.type() == data::Value::Type::Text)
            textWidth = int(value.asText().size());
    }

    const QString text = displayText(value, def);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (textWidth > 0 && (!def || def->type == dbf::FieldType::Character))
            edit->setMaxLength(textWidth);
        edit->setText(text);
        edit->setCursorPosition(0);
    } else if (auto* plainEdit = qobject_cast<QPlainTextEdit*>(control)) {
        plainEdit->setPlainText(value.type() == data::Value::Type::Text ? value.asText() : text);
    } else if (auto* richEdit = qobject_cast<QTextEdit*>(control)) {
        richEdit->setPlainText(value.type() == data::Value::Type::Text ? value.asText() : text);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value.type() == data::Value::Type::Logical && value.asLogical());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        int index = combo->findData(text);
        if (index < 0)
            index = combo->findText(text, Qt::MatchFixedString);
        if (combo->isEditable())
            combo->setEditText(index >= 0 ? combo->itemText(index) : text);
        else
            combo->setCurrentIndex(index);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
    redrawing_ = false;
}

bool Screen::writeBack(QWidget* control)
{
    // While a lookup runs, a control losing the focus to the list would write its old text over
    // what the list handed back; the screen redraws when the lookup ends.
    if (redrawing_ || inLookup_ || !control)
        return true;
    const QString binding = bindingOf(control);
    if (binding.isEmpty() || qobject_cast<QLabel*>(control))
        return true;

    QString text;
    std::optional<data::Value> direct;
    bool choice = false;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->isReadOnly())
            return true;
        text = edit->text();
    } else if (auto* plainEdit = qobject_cast<QPlainTextEdit*>(control)) {
        if (plainEdit->isReadOnly())
            return true;
        text = plainEdit->toPlainText();
    } else if (auto* richEdit = qobject_cast<QTextEdit*>(control)) {
        if (richEdit->isReadOnly())
            return true;
        text = richEdit->toPlainText();
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        direct = data::Value::logical(box->isChecked());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QVariant d = combo->currentData();
        text = d.isValid() && !combo->isEditable() ? d.toString() : combo->currentText();
        choice = !combo->isEditable();
    } else {
        return true;
    }

    const QString caption = captionOf(control);
    bool date = false;
    auto refuse = [&](const QString& message) {
        Notices::instance().show(message);
        // A date that cannot be read stays as typed, for the user to mend; anything else shows
        // what is stored again.
        if (date && qobject_cast<QLineEdit*>(control)) {
            keepRefusedInput(control, message);
        } else {
            readControl(control, binding);
        }
        return false;
    };
    auto accepted = [&] {
        clearRefusedInput(control);
        return true;
    };

    try {
        if (binding.contains(QLatin1Char('.'))) {
            const FieldRef ref = fieldOf(*workspace_, binding);
            if (!ref.def || ref.cursor->eof())
                return false; // no record to write: nothing is stored
            date = ref.def->type == dbf::FieldType::Date;
            const ParsedInput parsed = direct ? ParsedInput{direct, {}} : parseInput(text, *ref.def, caption);
            if (!parsed.ok())
                return refuse(parsed.error);
            const data::Value current = ref.cursor->value(ref.index);
            if (displayText(current, ref.def) == displayText(*parsed.value, ref.def)
                && current.type() == parsed.value->type()) {
                // The typed form may differ from the stored one ("6/1/27"): show the stored.
                if (auto* edit = qobject_cast<QLineEdit*>(control); edit && date && edit->text() != displayText(current, ref.def))
                    readControl(control, binding);
                return accepted();
            }
            ref.cursor->setValue(ref.index, coerceForField(*parsed.value, *ref.def));
            if (date)
                readControl(control, binding);
            return accepted();
        }
        const std::optional<data::Value> current = globals().find(binding);
        const data::Value currentValue = current.value_or(data::Value::text(QString()));
        const dbf::FieldDef def = variableField(currentValue, int(text.size()));
        date = def.type == dbf::FieldType::Date;
        ParsedInput parsed = direct ? ParsedInput{direct, {}} : parseInput(text, def, caption);
        if (!parsed.ok())
            return refuse(parsed.error);
        // A typed variable keeps the width it was declared with; a choice from a list is the
        // item itself, so that the run compares it with the names it knows.
        if (choice && parsed.value->type() == data::Value::Type::Text)
            parsed.value = data::Value::text(text);
        else if (parsed.value->type() == data::Value::Type::Text && def.type == dbf::FieldType::Character)
            parsed.value = data::Value::text(parsed.value->asText().leftJustified(def.length, QLatin1Char(' ')));
        if (current && *current == *parsed.value)
            return accepted();
        globals().set(binding, *parsed.value);
        if (date)
            readControl(control, binding);
        return accepted();
    } catch (const dbf::EngineError& e) {
        return refuse(QString::fromStdString(e.what()));
    }
}

void Screen::keepRefusedInput(QWidget* control, const QString& why)
{
    clearRefusedInput(control);
    refused_.emplace_back(control, why);
}

void Screen::clearRefusedInput(QWidget* control)
{
    std::erase_if(refused_, [control](const auto& r) { return !r.first || r.first == control; });
}

QWidget* Screen::refusedInput(QString* why) const
{
    for (const auto& [c, message] : refused_) {
        if (c && c->isVisibleTo(const_cast<Screen*>(this))) {
            if (why)
                *why = message;
            return c;
        }
    }
    return nullptr;
}

QString Screen::captionOf(const QWidget* control) const
{
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            QString text = label->text().trimmed();
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            while (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            if (!text.trimmed().isEmpty())
                return text.trimmed();
        }
    }
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    return bindingOf(control);
}

void Screen::setControlsEditable(bool editable)
{
    // Read-only text boxes take the window's colour, so that view mode shows at a glance.
    QPalette readOnly = palette();
    readOnly.setColor(QPalette::Base, palette().color(QPalette::Window).lighter(104));
    for (QWidget* c : boundControls()) {
        const bool text = qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c);
        if (text && c->property("viewModeShade").toBool() != !editable) {
            c->setPalette(editable ? QPalette() : readOnly);
            c->setProperty("viewModeShade", !editable);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(c))
            edit->setReadOnly(!editable);
        else if (auto* plainEdit = qobject_cast<QPlainTextEdit*>(c))
            plainEdit->setReadOnly(!editable);
        else if (auto* richEdit = qobject_cast<QTextEdit*>(c))
            richEdit->setReadOnly(!editable);
        else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QComboBox*>(c))
            c->setEnabled(editable);
    }
}

void Screen::setDispatcher(std::function<void(LookupContext&)> dispatcher)
{
    dispatcher_ = std::move(dispatcher);
}

void Screen::setRightClickLookup(QWidget* control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control] {
        control->setFocus(Qt::MouseFocusReason);
        f10key();
    });
}

bool Screen::screenKeyPress(QKeyEvent* event)
{
    lastKey_ = event->key();
    // Esc closes a screen window as its close box does (the close question included).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        // A cell being edited takes its Esc itself: it drops the cell's edit.
        QWidget* focused = QApplication::focusWidget();
        for (QWidget* w = focused ? focused->parentWidget() : nullptr; w && w != this; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w))
                return false; // the focus is in a cell's editor, inside the list
        close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        lookupKey();
        return true;
    }
    if (event->key() == Qt::Key_F10) {
        f10key();
        return true;
    }
    return false;
}

void Screen::lookupKey()
{
    requestLookup();
}

void Screen::f10key()
{
    lookupKey();
}

QString Screen::lookupTargetOf(QWidget* focused) const
{
    return bindingOf(focused);
}

bool Screen::isLookupControl(QWidget* focused) const
{
    return isSingleLineTextBox(focused);
}

void Screen::afterLookup(QWidget* focused)
{
    if (redrawAfterLookup_) {
        redraw();
        return;
    }
    // Without a redraw the asking control would keep its old text and write it back over the
    // value the list handed back as soon as it lost the focus: that one control is read again.
    if (focused) {
        const QString binding = bindingOf(focused);
        if (!binding.isEmpty())
            readControl(focused, binding);
    }
}

bool Screen::requestLookup()
{
    if (!lookupAllowed())
        return false;
    QWidget* focused = QApplication::focusWidget();
    if (focused && KeyRouter::screenOf(focused) != this)
        focused = nullptr;
    if (requireTextBox_ && !isLookupControl(focused)) {
        Notices::instance().show(kPlaceCursor);
        return false;
    }
    if (focused)
        writeBack(focused); // what was typed counts before the list opens
    const QString target = lookupTargetOf(focused);
    globals().set(kLookupTarget, data::Value::text(target));
    if (dispatcher_) {
        LookupContext context{*workspace_, globals(), target, this};
        inLookup_ = true;
        try {
            dispatcher_(context);
        } catch (...) {
            inLookup_ = false;
            throw;
        }
        inLookup_ = false;
    } else {
        Notices::instance().show(kPopupNotAvailable);
    }
    afterLookup(focused);
    emit lookupFinished(target);
    return true;
}

bool Screen::opensMaximised(const data::Globals& globals)
{
    return data::paths::fileExists(data::paths::programPath(globals, QStringLiteral("maxk")));
}

void Screen::showEvent(QShowEvent* event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        // A screen window says what happens at its own foot, where the user works.
        if (isWindow() && !findChild<NoticeBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (auto* box = qobject_cast<QBoxLayout*>(layout()))
                box->addWidget(new NoticeBar(this));
        load();
        if (isWindow()) {
            setWindowState(opensMaximised(globals()) ? (windowState() | Qt::WindowMaximized)
                                                     : (windowState() & ~Qt::WindowMaximized));
        }
    }
    redraw();
    QWidget::showEvent(event);
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* w = qobject_cast<QWidget*>(watched))
            writeBack(w);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace forms
