#pragma once
// Runs a registered pick-list for a lookup: opens it modally over the calling screen, and
// when a "Sort by:" button names a sibling, closes it and opens the sibling on the same
// target, until a list hands back or is closed.

#include "forms/lookup_context.h"

#include <QString>
#include <functional>

namespace forms {

class PickListDialog;

// False when nothing could be opened: no list of that name is registered ("Popup selection is
// not available for this field"), or its table is missing or unreadable (a notice says which).
bool runPickList(const QString& name, LookupContext& context);

// Tests: called with each list's window just before it runs modally (the program leaves it unset).
void setPickListShownHook(std::function<void(PickListDialog&)> hook);

} // namespace forms
