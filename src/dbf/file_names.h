#pragma once
// Companion files (memo, index) are found beside a table without regard to case, because
// tables copied from other systems arrive as RDMAST.DBF with rdmast.FPT and the like.

#include <filesystem>
#include <string>

namespace dbf::detail {

std::string lowerAscii(std::string text);
// `dir/name` when it exists, else the entry of `dir` whose name equals `name` ignoring ASCII
// case; empty when there is none.
std::filesystem::path findIgnoringCase(const std::filesystem::path& dir, const std::string& name);
// The file beside `tablePath` with the same stem and extension `ext` (".fpt"), any case.
std::filesystem::path companionFile(const std::filesystem::path& tablePath, const std::string& ext);

} // namespace dbf::detail
