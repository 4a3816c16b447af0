#pragma once
// The byte-to-character tables behind CodePage, one per supported code page.

namespace dbf::tables {

extern const char16_t kCp1252[128];
extern const char16_t kCp437[128];
extern const char16_t kCp850[128];

} // namespace dbf::tables
