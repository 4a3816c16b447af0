#pragma once
// The one error type a caller catches for anything the table engine or the data runtime
// refuses: a damaged or busy table (dbf::DbfError), a value that does not fit, a bad filter
// or a commit another user got to first (data::DataError). Both derive from it, so a screen
// that only reports the message and goes on needs a single catch.

#include <stdexcept>
#include <string>

namespace dbf {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace dbf
