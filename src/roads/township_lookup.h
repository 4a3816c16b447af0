#pragma once
// poptown: the lookup dispatcher of the township screen and of the township report selection.

#include "forms/dispatcher.h"

namespace roads {

const forms::Dispatcher& poptown();

} // namespace roads
