#include "forms/typed_store.h"

#include "forms/field_values.h"

#include "data/cursor.h"
#include "dbf/engine_error.h"

#include <algorithm>

namespace forms {

namespace {

// A field definition standing in for a variable's kind, so that typed input is read alike.
dbf::FieldDef variableField(const data::Value& current, int typedLength)
{
    using T = data::Value::Type;
    switch (current.type()) {
    case T::Number: return dbf::FieldDef{"", dbf::FieldType::Numeric, 20, std::max(0, current.asNumber().scale())};
    case T::Date: return dbf::FieldDef::date("");
    case T::Logical: return dbf::FieldDef::logical("");
    default:
        return dbf::FieldDef::character(
            "", std::max<int>(typedLength, current.type() == T::Text ? int(current.asText().size()) : 0));
    }
}

WriteOutcome refused(const QString& message)
{
    return {false, false, message};
}

bool sameValue(const data::Value& a, const data::Value& b, const dbf::FieldDef* field)
{
    return a.type() == b.type() && displayText(a, field) == displayText(b, field);
}

} // namespace

WriteOutcome storeValue(const data::Target& target, const data::Value& value, TextFit fit, bool skipUnchanged)
{
    if (!target.valid() || !target.atRecord())
        return {};
    const dbf::FieldDef* field = target.fieldDef();
    const data::Value stored = field ? coerceForField(value, *field) : value;
    try {
        if (skipUnchanged) {
            const data::Value current = target.read();
            if (field ? sameValue(current, stored, field) : current == stored)
                return {};
        }
        if (field && fit == TextFit::Refuse)
            target.cursor()->setValue(target.field(), stored);
        else
            target.write(stored);
        return {true, true, {}};
    } catch (const dbf::EngineError& e) {
        return refused(QString::fromStdString(e.what()));
    }
}

WriteOutcome storeTyped(const data::Target& target, const TypedInput& input, const QString& name)
{
    if (!target.valid() || !target.atRecord())
        return {};
    if (const dbf::FieldDef* field = target.fieldDef()) {
        const ParsedInput parsed = input.direct ? ParsedInput{input.direct, {}} : parseInput(input.text, *field, name);
        if (!parsed.ok())
            return refused(parsed.error);
        return storeValue(target, *parsed.value, TextFit::Refuse, true);
    }
    const data::Value current = target.read();
    const dbf::FieldDef def = variableField(current, int(input.text.size()));
    ParsedInput parsed = input.direct ? ParsedInput{input.direct, {}} : parseInput(input.text, def, name);
    if (!parsed.ok())
        return refused(parsed.error);
    // A typed variable keeps the width it was declared with; a choice from a list is the item
    // itself, so that a run compares it with the names it knows.
    if (input.choice && parsed.value->type() == data::Value::Type::Text)
        parsed.value = data::Value::text(input.text);
    else if (parsed.value->type() == data::Value::Type::Text && def.type == dbf::FieldType::Character)
        parsed.value = data::Value::text(parsed.value->asText().leftJustified(def.length, QLatin1Char(' ')));
    if (current == *parsed.value)
        return {};
    target.write(*parsed.value);
    return {true, true, {}};
}

} // namespace forms
