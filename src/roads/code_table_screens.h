#pragma once
// The township and code table screens and the report selections of the road network master
// data, registered for the menus by id: hxtown, rdclass, rdtype, selrdmast, seltown, selclass
// and seltype. Registering them also registers the code tables' pick-lists, getclass and
// gettype, which the road section screen and the road report selection open.

namespace roads {

void registerCodeTablePickLists();
void registerCodeTableScreens();

} // namespace roads
