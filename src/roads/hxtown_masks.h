#pragma once
// The input masks of the township screen, as validators of its line edits: "!!!" turns every
// typed letter to a capital, "999-999-9999" takes digits and puts the dashes in (the dashes
// are stored with the number), "999,999,999.99" takes an amount of up to nine whole digits and
// two decimals. Each accepts every stage of typing, so what stands in the field when the user
// leaves it is what is stored.

#include "forms/input_masks.h"

namespace roads {

using forms::NumberMask;
using forms::PhoneMask;
using forms::UpperCaseMask;

} // namespace roads
