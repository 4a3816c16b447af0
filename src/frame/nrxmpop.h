#pragma once
// nrxmpop: the family's shared lookup dispatcher. The screens of the family's other products
// (crew worksheets and their lines, project codes, the cost table, structures, signs, the
// employee master, crews, work codes, sign maintenance) call it with the lookup target; it
// opens the pick-list that serves the name, after making sure for some of them that the
// table's file is in the data folder, or gives the record its next number.
//
// The cases are one ordered table (first match wins); names are compared without regard to
// case, plain names as prefixes while the set's exact comparison is off. Lists are opened by
// their registered names, so the dispatcher knows no list's subsystem: a list that is not
// registered yet is answered with "Popup selection is not available for this field".
//
// Run-time switches:
// - `cfeqpp` and `cfmatp` choose the cost table's lists when they are "Cost Table File", the
//   vehicle and inventory item lists otherwise (also when unset);
// - `which_str`, set by the calling screen, chooses the structure list for the "stru"
//   criteria; any other value, or none, does nothing and tells nothing.

#include "forms/dispatcher.h"

namespace frame {

const forms::Dispatcher& nrxmpop();

// The structure list a "stru" criterion opens for a `which_str` value, with its file check;
// doNothing() for any other value.
forms::DispatchAction structureListFor(const QString& whichStr);

} // namespace frame
