#pragma once
// Which OH-1 box a code-list picker lists, from the name it is bound to.
//
// A picker on a crash field is bound to "oh1." + the field's name, and the whole name must
// match one of the mapped names exactly, letter case included: "Oh1.Severe" names no box.
// A picker on a criteria variable takes the box of the first listed prefix its name begins
// with; a prefix that begins with another stands before it ("airbags" before "airbag"), and a
// name shorter than a prefix never matches it. No box means the picker lists every row.

#include <QString>
#include <optional>

namespace crashes {

// The box of a crash-field binding ("oh1.weather" -> 106); nullopt when the name is not mapped.
std::optional<int> boxForField(const QString& binding);
// The box of a criteria variable ("weatherb" -> 106, "type_intere" -> 98); nullopt when no
// prefix matches.
std::optional<int> boxForVariable(const QString& name);

} // namespace crashes
