#include "forms/screen.h"

#include "forms/dispatcher.h"
#include "forms/editor_adapter.h"
#include "forms/field_values.h"
#include "forms/key_router.h"
#include "forms/notice_bar.h"
#include "forms/notices.h"
#include "forms/typed_store.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/names.h"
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
#include <QStackedWidget>
#include <QTextEdit>

namespace forms {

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
            if (EditorAdapter* adapter = editorOf(c))
                disconnect(adapter, nullptr, this, nullptr);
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
    if (EditorAdapter* adapter = EditorRegistry::instance().adapterFor(control))
        connect(adapter, &EditorAdapter::committed, this, [this, control] { commit(control); });
}

void Screen::commit(QWidget* control)
{
    if (redrawing_ || inLookup_)
        return;
    if (writeBack(control))
        fieldCommitted(control);
}

void Screen::setValidator(const QString& binding, Validator validator)
{
    validators_[binding.toLower()] = std::move(validator);
}

void Screen::setDisplayFormat(const QString& binding, std::function<QString(const data::Value&)> format)
{
    displayFormats_[binding.toLower()] = std::move(format);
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
    EditorAdapter* adapter = editorOf(control);
    if (!adapter)
        return;
    clearRefusedInput(control);
    redrawing_ = true;
    const data::Target target = data::Target::resolve(binding, *workspace_, globals(), data::Target::Record::Any);
    const dbf::FieldDef* def = target.fieldDef();
    const data::Value value = target.atRecord() ? target.read() : data::Value();
    // A text variable is typed within the width it was declared with.
    dbf::FieldDef declared;
    if (target.kind() == data::Target::Kind::Variable && value.type() == data::Value::Type::Text) {
        declared = dbf::FieldDef::character("", int(value.asText().size()));
        def = &declared;
    }
    const auto format = displayFormats_.constFind(binding.toLower());
    // Past the last record (an empty table) a field shows nothing, not a number it does not hold.
    const QString text = !target.atRecord()                 ? QString()
                         : format != displayFormats_.constEnd() ? (*format)(value)
                                                                : displayText(value, target.fieldDef());
    adapter->setValue(value, def, text);
    redrawing_ = false;
}

bool Screen::writeBack(QWidget* control)
{
    // While a lookup runs, a control losing the focus to the list would write its old text over
    // what the list handed back; the screen redraws when the lookup ends.
    if (redrawing_ || inLookup_ || !control)
        return true;
    const QString binding = bindingOf(control);
    EditorAdapter* adapter = editorOf(control);
    if (binding.isEmpty() || !adapter || !adapter->holdsChange() || !adapter->editable())
        return true;

    const TypedInput input = adapter->value();
    const data::Target target = data::Target::resolve(binding, *workspace_, globals(), data::Target::Record::Any);
    if (binding.contains(QLatin1Char('.')) && (target.kind() != data::Target::Kind::Field || !target.atRecord()))
        return false; // no record to write: nothing is stored
    const bool date = target.fieldDef() ? target.fieldDef()->type == dbf::FieldType::Date
                                        : target.read().type() == data::Value::Type::Date;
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

    if (!input.direct) {
        const auto validator = validators_.constFind(binding.toLower());
        if (validator != validators_.constEnd())
            if (const QString error = (*validator)(input.text); !error.isEmpty())
                return refuse(error);
    }
    const WriteOutcome stored = storeTyped(target, input, captionOf(control));
    if (!stored.ok)
        return refuse(stored.error);
    // A date typed in a short form ("6/1/27") shows as it is stored.
    if (date)
        readControl(control, binding);
    return accepted();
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

bool Screen::refusedInputBlocksStore()
{
    QString why;
    QWidget* refused = refusedInput(&why);
    if (!refused)
        return false;
    Notices::instance().show(why);
    // The field's page comes to the front, so the user sees what to mend.
    for (QWidget* w = refused->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pages->setCurrentWidget(w);
    refused->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Screen::takeTypedInput()
{
    QWidget* focused = focusWidget();
    if (focused && isAncestorOf(focused) && !writeBack(focused))
        return false; // the notice says why; the field shows what is stored
    return !refusedInputBlocksStore();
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
        if (EditorAdapter* adapter = editorOf(c))
            adapter->setEditable(editable);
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
    return QWidget::eventFilter(watched, event);
}

} // namespace forms
