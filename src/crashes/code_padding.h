#pragma once
// The two-digit coded fields of the crash record are held zero-padded ("01", never "1" or
// " 1"). A stored code is rewritten only when its text, without blanks, is one or two digits:
// a blank code stays blank and a code of letters ("A1", "UN") or of more digits stays as it
// is, so that the rewrite never turns a code into another one.

#include <cstddef>

namespace crashes {

// Pads the field's bytes in place; true when they changed.
bool padTwoDigitCode(char* field, size_t width);

} // namespace crashes
