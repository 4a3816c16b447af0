#pragma once
// Sorting an order's keys: memcmp order of the key bytes (a key before every longer key it
// begins; reversed for a descending order), equal keys in the order they come in.
//
// A comparison sort of a large table spends most of its time in memcmp on keys that share
// their first bytes (dates of one day, names of one street, "TOWNSHIP ..."), each comparison
// reaching into the arena at random. This sorts eight key bytes at a time instead: every key's
// next eight bytes are read once into a word, the words sorted by a stable radix pass per byte
// that differs, and only the keys still equal go on to their next eight bytes.

#include "data/order_index.h"

#include <vector>

namespace data::keysort {

// Sorts `entries`, whose keys live in `arena`, keeping equal keys in their present order.
void sortStable(std::vector<KeyList::Entry>& entries, const char* arena, bool descending);

} // namespace data::keysort
