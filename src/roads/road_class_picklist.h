#pragma once
// getclass: road classes in code order, handing the chosen code back to the road section's
// or a project's class, or to a report's class criteria (`classb2`, `classe2`).

#include "forms/pick_list.h"

namespace roads {

forms::PickListDescription getclassDescription();

} // namespace roads
