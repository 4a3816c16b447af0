/*
 * Adapts the code picker, day picker and age spinner to the forms' common editor interface, so
 * that a screen can read, fill and lock them without knowing their class. Each adapter forwards to
 * its control and turns the control's own signal into committed. registerCrashEditors() adds one
 * factory per control class to the shared registry.
 */
#include "crashes/crash_editors.h"

#include "crashes/age_spinner.h"
#include "crashes/code_picker.h"
#include "crashes/day_picker.h"

#include "forms/editor_adapter.h"

namespace crashes {

namespace {

// Picker codes are held as text; a value of another type gives an empty string, so asText() is
// called on text alone.
QString storedText(const data::Value& value)
{
    return value.type() == data::Value::Type::Text ? value.asText() : QString();
}

// A code or day picker: shown read-only (never disabled) in view mode, so that its stored
// code and description stay readable.
template <class Picker>
class PickerAdapter : public forms::EditorAdapter {
public:
    explicit PickerAdapter(Picker* picker) : EditorAdapter(picker), picker_(picker) {}
    forms::TypedInput value() const override { return {picker_->code().trimmed()}; }
    void setValue(const data::Value& value, const dbf::FieldDef*, const QString&) override
    {
        picker_->setCode(storedText(value));
    }
    bool editable() const override { return !picker_->isReadOnly(); }
    void setEditable(bool on) override
    {
        // Enabled is set in both modes, which undoes an earlier disabling; read-only alone carries
        // the difference.
        picker_->setEnabled(true);
        picker_->setReadOnly(!on);
    }
    // Reports only what the user picked, so a code shown through setValue() need not count as a
    // change.
    bool holdsChange() const override { return picker_->userChanged(); }

protected:
    Picker* picker_;
};

class CodePickerAdapter : public PickerAdapter<CodePicker> {
public:
    explicit CodePickerAdapter(CodePicker* picker) : PickerAdapter(picker)
    {
        connect(picker, &CodePicker::codePicked, this, &EditorAdapter::committed);
    }
};

class DayPickerAdapter : public PickerAdapter<DayPicker> {
public:
    explicit DayPickerAdapter(DayPicker* picker) : PickerAdapter(picker)
    {
        connect(picker, &DayPicker::dayPicked, this, &EditorAdapter::committed);
    }
};

class AgeSpinnerAdapter : public forms::EditorAdapter {
public:
    explicit AgeSpinnerAdapter(AgeSpinner* age) : EditorAdapter(age), age_(age)
    {
        connect(age, &AgeSpinner::editingFinished, this, &EditorAdapter::committed);
    }
    forms::TypedInput value() const override { return {age_->text()}; }
    // Takes the formatted text and ignores the raw value, unlike the pickers, which need the
    // stored code.
    void setValue(const data::Value&, const dbf::FieldDef*, const QString& text) override { age_->setText(text); }
    bool editable() const override { return !age_->isReadOnly(); }
    void setEditable(bool on) override { age_->setReadOnly(!on); }

private:
    AgeSpinner* age_;
};

template <class Control, class Adapter>
forms::EditorRegistry::Factory kind()
{
    // The factory gives null for a widget of another class, so each one answers for its own
    // control alone.
    return [](QWidget* w) -> forms::EditorAdapter* {
        auto* c = qobject_cast<Control*>(w);
        return c ? new Adapter(c) : nullptr;
    };
}

} // namespace

void registerCrashEditors()
{
    // A static local is initialised on the first call only, and later calls skip the lambda. That
    // keeps the registry free of duplicate factories.
    static const bool once = [] {
        auto& registry = forms::EditorRegistry::instance();
        registry.add(kind<CodePicker, CodePickerAdapter>());
        registry.add(kind<DayPicker, DayPickerAdapter>());
        registry.add(kind<AgeSpinner, AgeSpinnerAdapter>());
        return true;
    }();
    (void)once;
}

} // namespace crashes
