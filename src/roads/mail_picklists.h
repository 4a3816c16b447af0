#pragma once
// The mail route pick-list `getcity` over the mail routes `mail` in city order: it hands the
// chosen city back and copies the route's state and zip, for some records also the township
// or the mail route, into the same record. Its caller records are the township record and
// records of the family's other products (address inventory, response log, constituents,
// crew worksheets, fleet departments, vehicle jobs and their outside work, transaction
// payees, receivable accounts, inventory locations and permits).

#include "forms/pick_list.h"

namespace roads {

forms::PickListDescription getcity();

void registerMailPickLists();

} // namespace roads
