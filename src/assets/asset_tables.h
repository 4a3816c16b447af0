#pragma once
// The roadside asset tables: the sign master, the structure inventory of culverts and bridges,
// the guardrails, the legend catalogue, the seven sign code tables, the sign maintenance
// records and the two number series of signs. The family's sign and structure products keep
// them in the shared data folder; this program reads them, adds and edits signs, and never
// creates any of them at a first start (the lookups that need one say when it is missing).
//
// The road-location lists also write the location fields of the sign, culvert and guardrail
// records: the schemas here hold those fields with the road section's widths.

#include "data/table_schema.h"

#include <vector>

namespace assets {

data::TableSchema signSchema();              // sign
data::TableSchema culvertSchema();           // culvert: culverts and bridges, told apart by typestr
data::TableSchema guardrailSchema();         // guard
data::TableSchema legendSchema();            // sleg
data::TableSchema signMaintenanceSchema();   // maint2
data::TableSchema signNumberSeriesSchema();  // signnum: the last sign number given
data::TableSchema signIdSeriesSchema();      // signidno: the last sign identifier given

// The sign code tables: one allowed word per row (the sheeting table adds its lifetime).
struct SignCodeTable {
    const char* table;  // "tabstype"
    const char* column; // "sign_type"
    const char* order;  // "type"
    const char* description;
    int width;
};
const std::vector<SignCodeTable>& signCodeTables();
data::TableSchema signCodeSchema(const SignCodeTable& table);

inline constexpr const char* kSignIdSeries = "signidno";

std::vector<data::TableSchema> assetTableSchemas();

// Registers every schema above, replacing any of the same name.
void registerTables();

} // namespace assets
