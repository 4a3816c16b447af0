#pragma once
// Work, people and vendors, registered once: the tables their lists read and the lists
// themselves, which the shared lookup dispatcher and the road section screen open by name.

namespace work {

void registerWorkPeopleVendors();

} // namespace work
