#pragma once
// The screen base: a screen declares its tables and opens them, by the data-folder rule, in
// its set of open tables when it loads, and closes them when it is released; its controls are
// bound to `alias.field` or to a global variable, read on every redraw and written back, when
// the user commits a change, through the control's editor adapter (editor_adapter.h) and the
// typed store (typed_store.h), after the screen's validator of that binding (a value that does
// not fit is refused with a notice and the control shows the stored value again); it sees every key before its controls
// (KeyRouter) and starts a lookup on F5, and on F10 through the program-wide binding.
//
// A screen of its own: derive, declare the tables in the constructor, build the controls and
// bind them (object names as the screen names them, "ROUTE1"), give the dispatcher:
//
//     RoadReport::RoadReport(QWidget* parent) : forms::Screen(parent) {
//         declareTable({"rdmast", "rdmast", "RR", ""});
//         auto* route = new QLineEdit(this); route->setObjectName("ROUTE1");
//         bind(route, "routeb2");                       // a criteria variable
//         setRightClickLookup(route);                   // right-click presses F10
//         setLookupRequiresTextBox(true);               // "Place cursor in textbox first"
//         setDispatcher([](forms::LookupContext& c) { poproadr().run(c); });
//     }

#include "forms/lookup_context.h"

#include "data/value.h"
#include "data/workspace.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace data {
class Globals;
}

namespace forms {

class Screen : public QWidget {
    Q_OBJECT
public:
    // `workspace` is the set the screen works in: the program's shared set unless given.
    explicit Screen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~Screen() override;

    data::Workspace& workspace() const { return *workspace_; }
    data::Globals& globals() const { return workspace_->globals(); }

    // ---- tables ----
    void declareTable(const data::TableDeclaration& table);
    const std::vector<data::TableDeclaration>& declaredTables() const { return tables_; }
    // Opens the declared tables and selects the first (the first show does this). A table the
    // set already holds under the alias is used as it is (Workspace::use). False, with a notice
    // naming the file, when one cannot be opened.
    bool load();
    // Gives the tables back (the destructor does this too): each closes once no other open
    // screen of the set uses it.
    void release();
    bool isLoaded() const { return loaded_; }

    // ---- bound controls ----
    // Line edits, plain text edits (memos), check boxes, combo boxes and labels.
    void bind(QWidget* control, const QString& binding);
    QString bindingOf(const QWidget* control) const;
    QWidget* boundControl(const QString& binding) const;
    QList<QWidget*> boundControls() const;
    // Reads every bound control from its field or variable.
    virtual void redraw();
    // Writes one control's value back through the typed store, after the control's validator;
    // false (with a notice naming the field by its caption) when it is refused: the stored
    // value is shown again, except in a date field, which keeps what was typed until it is
    // mended or the screen redraws. Unchanged values are not written.
    bool writeBack(QWidget* control);
    // A control still showing a typed value that was refused, and why; nullptr when none.
    QWidget* refusedInput(QString* why = nullptr) const;
    // The caption the user sees for a control: its label's text (the label whose buddy it is),
    // without the access-key marker and the colon; the binding when it has no label.
    QString captionOf(const QWidget* control) const;

    // The screen's validation hook: checks the text typed for a binding before it is read for
    // its field; a non-empty answer is the notice and nothing is stored.
    using Validator = std::function<QString(const QString& typed)>;
    void setValidator(const QString& binding, Validator validator);
    // The check set for a binding; empty when the screen has none (a grid over the same
    // fields applies the same rules).
    Validator validatorOf(const QString& binding) const { return validators_.value(binding.toLower()); }
    // How a binding's value is shown where the screen shows it otherwise than the field does.
    void setDisplayFormat(const QString& binding, std::function<QString(const data::Value&)> format);

    // ---- lookups ----
    void setDispatcher(std::function<void(LookupContext&)> dispatcher);
    // On: a focused control that is not a single-line text box gets "Place cursor in textbox first".
    void setLookupRequiresTextBox(bool on) { requireTextBox_ = on; }
    // Off: the screen does not redraw after a lookup (the crash report and graph screens); only
    // the control that asked shows its new value.
    void setRedrawAfterLookup(bool on) { redrawAfterLookup_ = on; }
    // A right-click on this control focuses it and presses F10.
    void setRightClickLookup(QWidget* control);
    // Keys before the controls; true when the screen took the key. F5 runs lookupKey, F10 f10key.
    virtual bool screenKeyPress(QKeyEvent* event);
    // The lookup key (F5): see requestLookup.
    virtual void lookupKey();
    // F10, bound program-wide: the same lookup as F5 unless a screen replaces it.
    virtual void f10key();
    // The lookup itself: the target of the focused control into `popfield1`, the dispatcher,
    // then the redraw. Returns whether the dispatcher was called.
    bool requestLookup();
    // The last key the screen saw (Qt key code), for screens that act on how a dialog ended.
    int lastKey() const { return lastKey_; }

    // ---- window size ----
    // Whether screens open maximised: the marker `maxk` exists in the program folder.
    static bool opensMaximised(const data::Globals& globals);

    inline static const QString kPlaceCursor = QStringLiteral("Place cursor in textbox first");

signals:
    void lookupFinished(const QString& target);

protected:
    // False where lookups are refused silently (an entry screen in view mode).
    virtual bool lookupAllowed() const { return true; }
    // Where the focused control's lookup points; the binding unless a screen knows better (a grid).
    virtual QString lookupTargetOf(QWidget* focused) const;
    // Whether the focused control counts as a text box for the lookup rule.
    virtual bool isLookupControl(QWidget* focused) const;
    // After the dispatcher returned: the whole screen redraws unless switched off.
    virtual void afterLookup(QWidget* focused);
    // Called at the end of load(), with the tables open.
    virtual void afterLoad() {}
    // Read-only state of every bound control (entry screens in view mode).
    void setControlsEditable(bool editable);
    // For screens that store their own fields: a control keeps the refused text the user
    // typed (refusedInput() reports it until it is mended or redrawn) / no longer does.
    void keepRefusedInput(QWidget* control, const QString& why);
    void clearRefusedInput(QWidget* control);
    // True, with the refusal shown again and the focus on its field (its page in front), while a
    // typed value that was refused is still in its box: a store then writes nothing over it.
    bool refusedInputBlocksStore();
    // Before a store: what is typed in the focused field of this screen counts. False when that
    // value or another field's is refused (told, the focus on the field): nothing may be stored.
    bool takeTypedInput();
    // After the user committed a control's change (left it, clicked, picked) and it was stored:
    // what a screen does when a field is left, such as filling others.
    virtual void fieldCommitted(QWidget* control) { Q_UNUSED(control); }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readControl(QWidget* control, const QString& binding);
    void connectWriteBack(QWidget* control);
    void commit(QWidget* control);

    data::Workspace* workspace_;
    std::vector<data::TableDeclaration> tables_;
    QStringList opened_;
    bool loaded_ = false;
    bool shownOnce_ = false;
    std::vector<std::pair<QPointer<QWidget>, QString>> bindings_;
    std::vector<std::pair<QPointer<QWidget>, QString>> refused_; // kept typed text, and why
    std::function<void(LookupContext&)> dispatcher_;
    QHash<QString, Validator> validators_;
    QHash<QString, std::function<QString(const data::Value&)>> displayFormats_;
    bool requireTextBox_ = false;
    bool redrawAfterLookup_ = true;
    bool redrawing_ = false;
    bool inLookup_ = false;
    int lastKey_ = 0;
};

// Whether a widget is a single-line text box (not a memo, button, combo or spin box).
bool isSingleLineTextBox(const QWidget* widget);

} // namespace forms
