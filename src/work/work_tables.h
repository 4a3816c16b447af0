#pragma once
// The tables the work, people and vendor lists read: work codes, employees, work orders and
// projects, vendors, the response log, crew worksheet headers, project codes, budget accounts,
// pay types, crews, users and constituents. The family's other products keep them; this
// program never creates them (a first start leaves them out, and the lookups that need one
// tell the user when it is missing). Each schema holds the fields the lists show, hand back
// and copy, and the orders they sort by.
//
// Four of them are also records into which the road-location lists write (work orders, the
// response log, worksheet headers, constituents): their schemas here are the frame's
// caller-record schemas with the fields and orders of the work lists added, and registered
// after the frame's, they replace those in the catalogue.

#include "data/table_schema.h"

#include <vector>

namespace work {

data::TableSchema workCodeSchema();      // moptab
data::TableSchema employeeSchema();      // dwsfmast
data::TableSchema workOrderSchema();     // project
data::TableSchema vendorSchema();        // name
data::TableSchema responseLogSchema();   // zlog
data::TableSchema worksheetSchema();     // rm3head
data::TableSchema projectCodeSchema();   // rm3code
data::TableSchema budgetAccountSchema(); // buexp
data::TableSchema payTypeSchema();       // paytab
data::TableSchema crewSchema();          // rm3crew
data::TableSchema userSchema();          // zuser: the three columns the user list may read
data::TableSchema constituentSchema();   // zname

std::vector<data::TableSchema> workTableSchemas();

// Registers every schema above, replacing any shorter one of the same name.
void registerTables();

} // namespace work
