#pragma once
// gettype: surface types in code order, handing the chosen code back to the road section's
// or a project's type, or to a report's type criteria (`typeb2`, `typee2`).

#include "forms/pick_list.h"

namespace roads {

forms::PickListDescription gettypeDescription();

} // namespace roads
