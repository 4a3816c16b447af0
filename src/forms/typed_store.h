#pragma once
// The one way a value reaches a field or a variable, for the screens' controls, the editable
// grids and the pick-lists' hand-back alike: typed text is read for the target's kind (a
// field's type and width, a variable's kind and declared width) and refused with a message
// that names the target when it does not fit; a value is converted to the field's kind; an
// unchanged value is not written; a refusal of the table engine (a lock, a conflict) is a
// message too, and nothing is half-written.

#include "data/names.h"
#include "data/value.h"

#include <QString>
#include <optional>

namespace forms {

struct WriteOutcome {
    bool ok = true;
    bool written = false;  // false too when the value was already there
    QString error;         // why it was refused, for the notice
};

// What a control holds when the user leaves it.
struct TypedInput {
    QString text;                       // as typed or chosen
    std::optional<data::Value> direct;  // a control that holds a value itself (a check box)
    bool choice = false;                // an item of a list that takes nothing else
};

enum class TextFit {
    Refuse, // typed text longer than the field is refused
    Cut,    // a hand-back cuts a list's column to the field
};

// Stores `value` into the target at its current record. Written even when unchanged unless
// `skipUnchanged`.
WriteOutcome storeValue(const data::Target& target, const data::Value& value, TextFit fit = TextFit::Refuse,
                       bool skipUnchanged = false);

// Reads `input` for the target and stores it when it differs from what is stored; `name` is
// how the message names the target. A field without a current record stores nothing.
WriteOutcome storeTyped(const data::Target& target, const TypedInput& input, const QString& name);

} // namespace forms
