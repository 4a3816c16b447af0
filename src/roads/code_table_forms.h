#pragma once
// The road network's two code tables as the generic code table screen and report selection
// show them: road classes (`rdclass`, reported by `selclass`) and surface types (`rdtype`,
// reported by `seltype`).

#include "forms/code_table_screen.h"
#include "frame/code_table_selection.h"

namespace roads {

forms::CodeTableForm rdclassForm();
// No order: a surface type added last is reached last, whatever its text.
forms::CodeTableForm rdtypeForm();

frame::CodeTableReport selclassReport();
frame::CodeTableReport seltypeReport();

} // namespace roads
