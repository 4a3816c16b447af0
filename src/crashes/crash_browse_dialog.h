#pragma once
// What the crash entry screen's Browse opens: the crash browse/filter dialog (`BRSOH1`) over
// the screen's crash table, with the crash screens' dispatcher for its lookups, the box 91
// (alcohol/drugs) and box 2 (severity) code-list pickers for those bounds, and an editable
// grid of the crash forms under the screen's captions in which records can be marked deleted.
//
// The grid checks what is typed as the screen does: each field's own limits, and a code that
// the box's list holds (or, for a box without rows, one that fits the field). The fields from
// which the entry screen fills others as the user leaves them (the crash date and the birth
// dates, the distances, the township code) are shown but changed on the entry screen only,
// so that the day, the ages, the other distance and the township name never disagree with them.

#include "frame/browse_filter_dialog.h"

namespace crashes {

class CrashEntryScreen;

frame::BrowseFilterSpec crashBrowseSpec(const CrashEntryScreen& screen);

// The crash fields the grid shows but does not take typing into.
const QStringList& crashGridReadOnlyFields();

} // namespace crashes
