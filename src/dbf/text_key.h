#pragma once
// The text part of a byte key: text as the table's code page stores it, optionally upper-cased
// by that code page's own letters, cut or padded with blanks (0x20) to a width. Keys built so
// compare with memcmp in code-page byte order, which is how the orders of this program and
// the index files of other xBase programs (MACHINE collation) sort text.
//
// Every function appends to a caller's std::string and allocates nothing beyond that string's
// growth: a caller building a key per record reuses one string (clear() keeps its buffer).

#include "dbf/codepage.h"
#include "dbf/field.h"

#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace dbf::textkey {

enum class Case : bool { AsStored, Upper };

// No cut and no padding: the text's own length (for appendField: the field's width).
inline constexpr size_t kOwnWidth = static_cast<size_t>(-1);

// The upper-case byte of every byte in `cp`: a letter whose capital the same code page holds
// maps to that capital, every other byte to itself. One byte for one, so a key keeps its width
// ("ß" and "µ" stay as they are). In Windows-1252: a-z, the lower-case letters 0xE0-0xFE but
// 0xF7, and 0x9A, 0x9C, 0x9E, 0xFF (to 0x8A, 0x8C, 0x8E, 0x9F); 437 and 850 by their own letters.
const std::array<unsigned char, 256>& upperCaseBytes(const CodePage& cp);

// The byte `cp` stores for a character; nullopt when the code page cannot hold it.
std::optional<unsigned char> byteOf(char16_t c, const CodePage& cp);

// Appends `size` bytes already in `cp`'s encoding, cut or padded with 0x20 to `width`.
void appendBytes(std::string& key, const char* bytes, size_t size, size_t width, Case letters, const CodePage& cp);

// Appends a field's stored bytes from a record (any field kept as text: C, N, F, D, L), cut or
// padded to `width`; kOwnWidth takes the field's width.
void appendField(std::string& key, const char* record, const FieldDef& field, size_t width, Case letters,
                 const CodePage& cp);

// Appends a text encoded in `cp`, cut or padded to `width`. A character the code page cannot
// hold becomes '?', as CodePage::encode writes it; a table never stores one (its write refuses it).
void appendText(std::string& key, QStringView text, size_t width, Case letters, const CodePage& cp);

} // namespace dbf::textkey
