#pragma once
// Tables that the road-location pick-lists read or write but that no screen of this product
// maintains: the mail routes and receivable accounts the lists offer, and the records of the
// family's other products into which a pick writes its companion fields (crew worksheets and
// their lines, projects, the response log, structures, signs, constituents, permits ...).
//
// Each schema declares the fields the lists touch, with widths that hold the source columns
// (a road section's road name is 32 characters, a township code 3, and so on), so that a
// test or the lists can open them. Every schema here is marked ownedElsewhere: a first start
// does not create the table, since its owner's product does, and several lookups tell the user
// when one is missing. The products that own these tables may register fuller schemas;
// registration here never replaces one that is already in the catalogue. The roadside asset
// folder registers the full sign, culvert and guardrail schemas over these (assets/asset_tables.h).

#include "data/table_schema.h"

#include <QString>
#include <vector>

namespace frame {

// A table of another of the family's products, as the subsystems declare the ones their lists
// read: known so that it can be opened, never created by a first start (ownedElsewhere).
data::TableSchema familyTableSchema(const char* name, const char* description, dbf::FieldList fields,
                                    std::vector<data::OrderDef> orders = {});

// The schema below of the caller record `name` (one of callerRecordSchemas), with the fields of
// `more` that it does not declare yet added after its own; a field it declares keeps the
// frame's width. Its description and orders stay as the frame gives them, or the orders are
// replaced by `orders`. A subsystem that reads or writes more of such a record registers this
// fuller schema in place of the frame's, so that no field is declared twice.
data::TableSchema extendedCallerRecord(const char* name, dbf::FieldList more);
data::TableSchema extendedCallerRecord(const char* name, dbf::FieldList more, std::vector<data::OrderDef> orders);

data::TableSchema mailRouteSchema();          // mail: mail routes by city
data::TableSchema receivableAccountSchema();  // townr: A/R identifiers

// Caller records of the family's other products.
std::vector<data::TableSchema> callerRecordSchemas();

// Registers mail, townr and the caller records, each only when the catalogue does not yet
// hold a schema of that name.
void registerFamilyTables();

// Whether a table is one of those above. A first start must not create them empty: their
// owners' products create them, and several lookups tell the user when one is missing.
bool isFamilyTable(const QString& name);

} // namespace frame
