#pragma once
// How the screen talks to each kind of control it binds: what the control holds, how a stored
// value is shown in it, whether the user may change it, and when the user has committed a
// change (left a text box, clicked a check box, picked an item). One adapter per kind of
// control, chosen by the EditorRegistry, so that a screen, whatever its controls, writes
// through the one typed store.
//
// The registry knows the line edit, the plain and rich text edits, the check box, the
// drop-down and the label (shown, never written); a subsystem adds its own controls' kinds
// (its code pickers, day pickers, spinners) from its registration. The last kind added that
// takes a control wins, so a subsystem's picker derived from a drop-down gets its own adapter.

#include "forms/typed_store.h"

#include "data/value.h"
#include "dbf/field.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace forms {

class EditorAdapter : public QObject {
    Q_OBJECT
public:
    // The adapter is a child of its control and goes with it.
    explicit EditorAdapter(QWidget* control);

    QWidget* control() const { return control_; }

    // What the control holds, as the typed store reads it.
    virtual TypedInput value() const = 0;
    // Shows a stored value; `field` is the field's definition (nullptr for a variable) and
    // `text` the value's text as the screen shows it.
    virtual void setValue(const data::Value& value, const dbf::FieldDef* field, const QString& text) = 0;
    virtual bool editable() const = 0;
    virtual void setEditable(bool editable) = 0;
    // False for a control that only shows (a label) or holds what the user has not touched (a
    // picker showing an unlisted stored code): nothing is written then.
    virtual bool holdsChange() const { return true; }

signals:
    // The user is done with a change; the screen stores it.
    void committed();

private:
    QWidget* control_;
};

class EditorRegistry {
public:
    using Factory = std::function<EditorAdapter*(QWidget* control)>; // nullptr: not this kind

    static EditorRegistry& instance();
    void add(Factory factory);
    // The adapter of the last kind added that takes the control; nullptr for a control no
    // kind takes.
    EditorAdapter* adapterFor(QWidget* control) const;

private:
    EditorRegistry();
    std::vector<Factory> factories_;
};

// The adapter a control was bound with; nullptr for an unbound control.
EditorAdapter* editorOf(const QWidget* control);

} // namespace forms
