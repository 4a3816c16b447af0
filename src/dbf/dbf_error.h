#pragma once
// Errors raised by the table-file layer. Every message names the file it concerns, so
// that a notice shown to the user tells which table is damaged or busy.

#include "dbf/engine_error.h"

#include <string>

namespace dbf {

class DbfError : public EngineError {
public:
    enum class Kind {
        Io,          // the operating system refused a read, write or open
        Damaged,     // the file's bytes contradict its own header
        Unsupported, // a version byte or field type this engine does not know
        InUse,       // a lock could not be had within the retry time
        ReadOnly,    // a write on a table opened read-only
        Invalid,     // a caller's request does not fit the table (bad field, bad record number)
        DuplicateKey, // a candidate tag of the table's index already holds the key
    };

    DbfError(Kind kind, std::string file, const std::string& what)
        : EngineError(file.empty() ? what : file + ": " + what), kind_(kind), file_(std::move(file)) {}

    Kind kind() const noexcept { return kind_; }
    const std::string& file() const noexcept { return file_; }

private:
    Kind kind_;
    std::string file_;
};

} // namespace dbf
