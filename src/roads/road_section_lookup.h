#pragma once
// poproad: the lookup dispatcher of the road section screen. The screen's own fields and the
// history grid's columns each open the list that serves them; the lists write the chosen key
// into the named field of the current road section (or history row) and nothing else.

#include "forms/dispatcher.h"

namespace roads {

const forms::Dispatcher& poproad();

} // namespace roads
