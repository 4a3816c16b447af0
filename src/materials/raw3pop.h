#pragma once
// The inventory item screen's lookups. raw3pop serves the screen's F5 (and F10) in any field:
// the vendor lists for the vendor's number and name, the location, category, type and source
// lists and the maintenance code list for those codes, each into the field of the edited item
// that asked; any other field gets "Popup selection is not available for this field".
// vcodepop is the maintenance code list alone, for the screen's "Maint. Code:" entered blank.
// Each makes sure the list's table is in the data folder first, and otherwise says which file
// is missing.

#include "forms/dispatcher.h"

namespace materials {

const forms::Dispatcher& raw3pop();
const forms::Dispatcher& vcodepop();

} // namespace materials
