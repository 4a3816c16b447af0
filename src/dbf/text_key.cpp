#include "dbf/text_key.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <utility>

namespace dbf::textkey {

namespace {

// What a key needs of one code page, worked out once from its byte-to-character table.
struct KeyTables {
    std::array<unsigned char, 256> upper{};
    // The upper half's characters with their bytes, sorted by character for the way back.
    std::array<std::pair<char16_t, unsigned char>, 128> back{};

    explicit KeyTables(const CodePage& cp)
    {
        std::array<char16_t, 256> chars{};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            chars[size_t(b)] = cp.decode(&c, 1).at(0).unicode();
        }
        for (int b = 0; b < 128; ++b)
            back[size_t(b)] = {chars[size_t(128 + b)], static_cast<unsigned char>(128 + b)};
        std::sort(back.begin(), back.end());
        for (int b = 0; b < 256; ++b) {
            upper[size_t(b)] = static_cast<unsigned char>(b);
            const char16_t capital = QChar(chars[size_t(b)]).toUpper().unicode();
            if (capital == chars[size_t(b)])
                continue;
            if (capital < 0x80) {
                // An upper-half letter never turns into an ASCII one (850's dotless i stays):
                // that would move it among the plain letters, away from where others' keys have it.
                if (b < 0x80)
                    upper[size_t(b)] = static_cast<unsigned char>(capital);
                continue;
            }
            if (auto found = find(capital))
                upper[size_t(b)] = *found;
        }
    }

    std::optional<unsigned char> find(char16_t c) const
    {
        if (c < 0x80)
            return static_cast<unsigned char>(c);
        auto it = std::lower_bound(back.begin(), back.end(), std::pair<char16_t, unsigned char>(c, 0));
        if (it == back.end() || it->first != c)
            return std::nullopt;
        return it->second;
    }
};

const KeyTables& tablesFor(const CodePage& cp)
{
    // Function-local statics: usable from other files' static initialisers, built on first use.
    switch (cp.number()) {
    case 437: {
        static const KeyTables t(cp);
        return t;
    }
    case 850: {
        static const KeyTables t(cp);
        return t;
    }
    default: {
        static const KeyTables t(CodePage::windows1252());
        return t;
    }
    }
}

// Grows `key` by `count` bytes and returns where they go.
char* grow(std::string& key, size_t count)
{
    const size_t at = key.size();
    key.resize(at + count);
    return key.data() + at;
}

} // namespace

const std::array<unsigned char, 256>& upperCaseBytes(const CodePage& cp)
{
    return tablesFor(cp).upper;
}

std::optional<unsigned char> byteOf(char16_t c, const CodePage& cp)
{
    return tablesFor(cp).find(c);
}

void appendBytes(std::string& key, const char* bytes, size_t size, size_t width, Case letters, const CodePage& cp)
{
    const size_t take = std::min(size, width);
    char* out = grow(key, width == kOwnWidth ? size : width);
    if (letters == Case::Upper) {
        const auto& upper = tablesFor(cp).upper;
        for (size_t i = 0; i < take; ++i)
            out[i] = static_cast<char>(upper[static_cast<unsigned char>(bytes[i])]);
    } else if (take > 0) {
        std::memcpy(out, bytes, take);
    }
    if (width != kOwnWidth && width > take)
        std::memset(out + take, ' ', width - take);
}

void appendField(std::string& key, const char* record, const FieldDef& field, size_t width, Case letters,
                 const CodePage& cp)
{
    appendBytes(key, record + field.offset, static_cast<size_t>(field.length),
                width == kOwnWidth ? static_cast<size_t>(field.length) : width, letters, cp);
}

void appendText(std::string& key, QStringView text, size_t width, Case letters, const CodePage& cp)
{
    const KeyTables& t = tablesFor(cp);
    const size_t size = static_cast<size_t>(text.size());
    const size_t take = std::min(size, width);
    char* out = grow(key, width == kOwnWidth ? size : width);
    for (size_t i = 0; i < take; ++i) {
        const unsigned char b = t.find(text[qsizetype(i)].unicode()).value_or('?');
        out[i] = static_cast<char>(letters == Case::Upper ? t.upper[b] : b);
    }
    if (width != kOwnWidth && width > take)
        std::memset(out + take, ' ', width - take);
}

} // namespace dbf::textkey
