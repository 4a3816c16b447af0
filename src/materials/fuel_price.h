#pragma once
// The fuel of a worksheet line priced as a pick sets its unit price: the quantity of the
// worksheet line's fuel times the price just written. A time line carries no quantity of its
// own and takes the worksheet line's; with no worksheet line open, its fuel is left as it was.
// A cost too wide for the field is refused like any other write, and the pick with it.

#include "forms/pick_list.h"

namespace materials {

// The fill of `fuel` in the target's record from `rm3det.fuelqty` and the target's own
// `fuelunit`, run after the fill that writes `fuelunit`.
forms::CompanionFill pricedFuel();

} // namespace materials
