#pragma once
// The receivable identifier pick-lists over the receivable accounts `townr`, both handing back
// the A/R identifier `unit` and showing the balance:
//   gettwpr   in identifier order,
//   gettwpr2  in company-name order.
// They are sort-order siblings: each one's "Sort by:" button of the other order closes it and
// opens the other on the same target; the button of its own order re-sorts it in place.

#include "forms/pick_list.h"

namespace roads {

forms::PickListDescription gettwpr();
forms::PickListDescription gettwpr2();

void registerReceivablePickLists();

} // namespace roads
