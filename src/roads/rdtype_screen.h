#pragma once
// The surface type table's entry screen: the code table screen (rdclass_screen.h) over
// `rdtype`, in the order the rows were stored.

#include "roads/rdclass_screen.h"

namespace roads {

CodeTableForm rdtypeForm();

} // namespace roads
