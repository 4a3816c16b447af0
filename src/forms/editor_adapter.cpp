#include "forms/editor_adapter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

namespace {

class LineEditAdapter : public EditorAdapter {
public:
    explicit LineEditAdapter(QLineEdit* edit) : EditorAdapter(edit), edit_(edit)
    {
        connect(edit, &QLineEdit::editingFinished, this, &EditorAdapter::committed);
    }
    TypedInput value() const override { return {edit_->text()}; }
    void setValue(const data::Value&, const dbf::FieldDef* field, const QString& text) override
    {
        if (field && field->type == dbf::FieldType::Character && field->length > 0)
            edit_->setMaxLength(field->length);
        edit_->setText(text);
        edit_->setCursorPosition(0);
    }
    bool editable() const override { return !edit_->isReadOnly(); }
    void setEditable(bool on) override { edit_->setReadOnly(!on); }

private:
    QLineEdit* edit_;
};

// Memos: committed when the focus leaves, since Enter is part of the text.
template <class Edit>
class TextEditAdapter : public EditorAdapter {
public:
    explicit TextEditAdapter(Edit* edit) : EditorAdapter(edit), edit_(edit) { edit->installEventFilter(this); }
    TypedInput value() const override { return {edit_->toPlainText()}; }
    void setValue(const data::Value& value, const dbf::FieldDef*, const QString& text) override
    {
        edit_->setPlainText(value.type() == data::Value::Type::Text ? value.asText() : text);
    }
    bool editable() const override { return !edit_->isReadOnly(); }
    void setEditable(bool on) override { edit_->setReadOnly(!on); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit_ && event->type() == QEvent::FocusOut)
            emit committed();
        return EditorAdapter::eventFilter(watched, event);
    }

private:
    Edit* edit_;
};

class CheckBoxAdapter : public EditorAdapter {
public:
    explicit CheckBoxAdapter(QCheckBox* box) : EditorAdapter(box), box_(box)
    {
        connect(box, &QCheckBox::clicked, this, &EditorAdapter::committed);
    }
    TypedInput value() const override { return {{}, data::Value::logical(box_->isChecked())}; }
    void setValue(const data::Value& value, const dbf::FieldDef*, const QString&) override
    {
        box_->setChecked(value.type() == data::Value::Type::Logical && value.asLogical());
    }
    bool editable() const override { return box_->isEnabled(); }
    void setEditable(bool on) override { box_->setEnabled(on); }

private:
    QCheckBox* box_;
};

// A drop-down stores an item's data where it has one (a code behind its description), else its
// text; an editable one also takes what is typed into it.
class ComboBoxAdapter : public EditorAdapter {
public:
    explicit ComboBoxAdapter(QComboBox* combo) : EditorAdapter(combo), combo_(combo)
    {
        connect(combo, &QComboBox::activated, this, &EditorAdapter::committed);
        if (combo->isEditable() && combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &EditorAdapter::committed);
    }
    TypedInput value() const override
    {
        const QVariant d = combo_->currentData();
        TypedInput in;
        in.text = d.isValid() && !combo_->isEditable() ? d.toString() : combo_->currentText();
        in.choice = !combo_->isEditable();
        return in;
    }
    void setValue(const data::Value&, const dbf::FieldDef*, const QString& text) override
    {
        int index = combo_->findData(text);
        if (index < 0)
            index = combo_->findText(text, Qt::MatchFixedString);
        if (combo_->isEditable())
            combo_->setEditText(index >= 0 ? combo_->itemText(index) : text);
        else
            combo_->setCurrentIndex(index);
    }
    bool editable() const override { return combo_->isEnabled(); }
    void setEditable(bool on) override { combo_->setEnabled(on); }

private:
    QComboBox* combo_;
};

class LabelAdapter : public EditorAdapter {
public:
    explicit LabelAdapter(QLabel* label) : EditorAdapter(label), label_(label) {}
    TypedInput value() const override { return {label_->text()}; }
    void setValue(const data::Value&, const dbf::FieldDef*, const QString& text) override { label_->setText(text); }
    bool editable() const override { return false; }
    void setEditable(bool) override {}
    bool holdsChange() const override { return false; }

private:
    QLabel* label_;
};

template <class Control, class Adapter>
EditorRegistry::Factory kind()
{
    return [](QWidget* w) -> EditorAdapter* {
        auto* c = qobject_cast<Control*>(w);
        return c ? new Adapter(c) : nullptr;
    };
}

} // namespace

EditorAdapter::EditorAdapter(QWidget* control) : QObject(control), control_(control)
{
    control->setProperty("editorAdapter", QVariant::fromValue<QObject*>(this));
}

EditorRegistry::EditorRegistry()
{
    factories_ = {
        kind<QLabel, LabelAdapter>(),
        kind<QLineEdit, LineEditAdapter>(),
        kind<QPlainTextEdit, TextEditAdapter<QPlainTextEdit>>(),
        kind<QTextEdit, TextEditAdapter<QTextEdit>>(),
        kind<QCheckBox, CheckBoxAdapter>(),
        kind<QComboBox, ComboBoxAdapter>(),
    };
}

EditorRegistry& EditorRegistry::instance()
{
    static EditorRegistry registry;
    return registry;
}

void EditorRegistry::add(Factory factory)
{
    factories_.push_back(std::move(factory));
}

EditorAdapter* EditorRegistry::adapterFor(QWidget* control) const
{
    if (EditorAdapter* existing = editorOf(control))
        return existing;
    for (auto it = factories_.rbegin(); it != factories_.rend(); ++it)
        if (EditorAdapter* a = (*it)(control))
            return a;
    return nullptr;
}

EditorAdapter* editorOf(const QWidget* control)
{
    return control ? qobject_cast<EditorAdapter*>(control->property("editorAdapter").value<QObject*>()) : nullptr;
}

} // namespace forms
