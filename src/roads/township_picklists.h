#pragma once
// The township pick-lists over the township master in name order:
//   gettwp    hands back the township code `unit`; for a crash record's township it also
//             fills the crash record's city with the township's name, and for a mail route's
//             township the route's city, state and zip;
//   gettname  hands back the township name `tname`; for a crash record's city it also fills
//             the crash record's township code.
// Both open the table under its own name `town`; a caller holding `town` (the township
// screens, the report selections) keeps its own cursor, the list reading a private one.

#include "forms/pick_list.h"

namespace roads {

forms::PickListDescription gettwp();
forms::PickListDescription gettname();

void registerTownshipPickLists();

} // namespace roads
