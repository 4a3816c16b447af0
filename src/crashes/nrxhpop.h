#pragma once
// `nrxhpop`, the crash screens' lookup dispatcher: the crash entry screen asks with "oh1."
// and the focused field, the crash report, graph, import and browse screens with their
// criteria variables. Every name is compared whole (case ignored, so the report screen's
// "UNITB" is served), so that "oh1.unit" never serves the unit number "oh1.unit_a" and the
// road-condition bounds "roadcb"/"roadce" never reach the road-name list.

#include "forms/dispatcher.h"

namespace crashes {

const forms::Dispatcher& nrxhpop();

} // namespace crashes
