#pragma once
// Companion fills of the road-section lists: after a road-section list has handed its key back
// into a field, it copies the chosen section's other location columns into the same record, so
// that one pick fills the record's whole road location. Which columns go where depends on the
// record the asking field belongs to (crash record, crew worksheet and its lines, project,
// response log, culvert, guardrail, sign, sign picture, address inventory, permit).
//
// The cases are data for the pick-list engine (forms::CompanionCase), one vector per list in
// the order the list tests them. Every fill overwrites its field, blanks and zeros included,
// except two: a culvert's log point is written only from a beginning log point greater than 0,
// and the response log's location, to-location and log point are left alone, in the lists by
// road name, route and section code, for an owner whose name begins "Orvel".

#include "forms/pick_list.h"

#include <vector>

namespace data {
class Globals;
}

namespace roads {

// The six road-section lists that carry companion fills (the snow-route list has none).
enum class RoadSectionList { ByRoadName, ByRoute, BySectionCode, ByBeginLocation, ByEndLocation, BySubdivision };

std::vector<forms::CompanionCase> roadSectionCompanions(RoadSectionList list);

// The owner rule: false when the first five characters of `cfcompany` are "Orvel" (case
// kept; a shorter owner name never is), true otherwise.
bool ownerFillsResponseLogLocation(const data::Globals& globals);

} // namespace roads
