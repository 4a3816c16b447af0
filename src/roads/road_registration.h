#pragma once
// The road network, registered once: its tables, the road-location pick-lists and the code
// tables' getclass and gettype, the Roads and Reports menus with the road section, township
// and code table screens and their report selections (hxroad, hxtown, rdclass, rdtype,
// selrdmast, seltown, selclass, seltype).

namespace roads {

void registerRoadNetwork();

} // namespace roads
