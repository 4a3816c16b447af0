#pragma once
// The tables of the application frame itself.

#include "data/table_schema.h"

namespace frame {

// Module code of this product: it names the single-instance lock file and marks the frame's
// tables in the table listing.
inline constexpr const char* kModuleCode = "NRXH";

// Cvnhelp: the help topics, by topic number.
//   helpid N(6)   topic number, the number a screen asks help for
//   topic  C(60)  title
//   details M     the text
data::TableSchema helpTableSchema();

// Registers the frame's data-folder tables in the catalogue.
void registerTables();

} // namespace frame
