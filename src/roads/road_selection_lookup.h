#pragma once
// poproadr: the lookup dispatcher of the road report selection and of the road browse dialog.
// Each bound of a criterion with a list opens the pick-list that stores its key into that
// variable; any other bound gets the dispatcher's own notice.

#include "forms/dispatcher.h"

namespace roads {

const forms::Dispatcher& poproadr();

} // namespace roads
