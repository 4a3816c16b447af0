#pragma once
// What the road section screen's Browse opens: the road browse/filter dialog (`BRSROAD`) over
// the screen's road table, with the road report dispatcher for its lookups and a grid of the
// road sections under the screen's captions. The grid checks what is typed as the screen does
// (the truck percentage's limit included); the section number is shown, never typed into.

#include "frame/browse_filter_dialog.h"

namespace roads {

class RoadSectionScreen;

frame::BrowseFilterSpec roadBrowseSpec(const RoadSectionScreen& screen);

} // namespace roads
