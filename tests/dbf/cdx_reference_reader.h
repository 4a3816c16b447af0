#pragma once
// An independent reader of compound index files for the tests, written from the format's
// description and sharing no code with the engine: it parses every page itself, checks
// every rule a sound tag keeps (pointers inside the file, no page used twice or both in a
// tree and on the free list, one root, leaves on one level, levels linked both ways,
// interior entries naming the last entry of their child, exact leaf header fields,
// canonical compression, entries strictly ascending) and hands back each tag's entries.
// Its own key encoders build the keys a table should give.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cdxref {

struct Entry {
    std::string key;
    uint32_t rec = 0;
    bool operator==(const Entry&) const = default;
    bool operator<(const Entry& o) const {
        const int c = std::memcmp(key.data(), o.key.data(), std::min(key.size(), o.key.size()));
        return c != 0 ? c < 0 : rec < o.rec;
    }
};

struct Tag {
    std::string name;
    uint32_t headerAt = 0;
    uint32_t root = 0;
    int keyLength = 0;
    uint8_t options = 0;
    bool descending = false;
    std::string keyExpr, forExpr;
    std::vector<Entry> entries; // leaf order
    int depth = 0;
    size_t pages = 0;
};

struct File {
    std::vector<Tag> tags;
    std::vector<uint32_t> freePages;
    uint64_t size = 0;
    uint32_t version = 0;
    std::string problem; // the first broken rule, empty when the file is sound

    const Tag* tag(const std::string& n) const {
        for (const Tag& t : tags)
            if (t.name == n)
                return &t;
        return nullptr;
    }
};

namespace detail {

inline uint32_t u8(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }
inline uint32_t le(const std::string& s, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v * 256 + u8(s, at + size_t(i));
    return v;
}
inline uint32_t be(const std::string& s, size_t at) {
    return (u8(s, at) << 24) | (u8(s, at + 1) << 16) | (u8(s, at + 2) << 8) | u8(s, at + 3);
}

struct Reader {
    std::string bytes;
    std::set<uint32_t> used;
    std::string problem;

    bool bad(const std::string& why) {
        if (problem.empty())
            problem = why;
        return false;
    }
    bool page(uint32_t at, const std::string& what) {
        if (at % 512 != 0 || at < 1024 || uint64_t(at) + 512 > bytes.size())
            return bad(what + ": page offset " + std::to_string(at) + " is not a page of the file");
        if (!used.insert(at).second)
            return bad(what + ": page " + std::to_string(at) + " is used twice");
        return true;
    }

    // Reads one tree and checks it; `pad` is the key's pad byte.
    bool tree(uint32_t root, int keylen, char pad, const std::string& what, std::vector<Entry>& out, int& depth,
              size_t& pages) {
        std::vector<uint32_t> level{root};
        std::vector<Entry> above; // parent entries of this level's nodes
        bool top = true;
        depth = 0;
        for (;;) {
            ++depth;
            std::vector<uint32_t> next;
            std::vector<Entry> nextAbove;
            int leafKind = -1;
            for (size_t i = 0; i < level.size(); ++i) {
                const uint32_t at = level[i];
                if (!page(at, what))
                    return false;
                ++pages;
                const uint32_t attr = le(bytes, at, 2);
                const uint32_t n = le(bytes, at + 2, 2);
                const uint32_t left = le(bytes, at + 4, 4), right = le(bytes, at + 8, 4);
                const bool isRoot = (attr & 1) != 0, isLeaf = (attr & 2) != 0;
                if (isRoot != top)
                    return bad(what + ": root mark wrong at " + std::to_string(at));
                if (leafKind == -1)
                    leafKind = isLeaf;
                if (int(isLeaf) != leafKind)
                    return bad(what + ": leaves on two levels");
                const uint32_t wantLeft = i == 0 ? 0xFFFFFFFFu : level[i - 1];
                const uint32_t wantRight = i + 1 == level.size() ? 0xFFFFFFFFu : level[i + 1];
                if (left != wantLeft || right != wantRight)
                    return bad(what + ": sibling links wrong at " + std::to_string(at));
                std::vector<Entry> mine;
                if (!isLeaf) {
                    if (n == 0)
                        return bad(what + ": empty interior node");
                    if (n > uint32_t(500 / (keylen + 8)))
                        return bad(what + ": interior node over capacity");
                    for (uint32_t j = 0; j < n; ++j) {
                        const size_t e = at + 12 + j * size_t(keylen + 8);
                        mine.push_back({bytes.substr(e, size_t(keylen)), be(bytes, e + size_t(keylen))});
                        next.push_back(be(bytes, e + size_t(keylen) + 4));
                        nextAbove.push_back(mine.back());
                    }
                } else if (!leaf(at, n, keylen, pad, what, mine)) {
                    return false;
                }
                if (!top) {
                    if (mine.empty())
                        return bad(what + ": empty node below the root");
                    if (!(mine.back() == above[i]))
                        return bad(what + ": interior entry does not name the last entry of node " + std::to_string(at));
                }
                if (isLeaf)
                    out.insert(out.end(), mine.begin(), mine.end());
            }
            if (leafKind == 1)
                break;
            level = next;
            above = nextAbove;
            top = false;
        }
        for (size_t i = 1; i < out.size(); ++i)
            if (!(out[i - 1] < out[i]))
                return bad(what + ": entries not strictly ascending at record " + std::to_string(out[i].rec));
        return true;
    }

    bool leaf(uint32_t at, uint32_t n, int keylen, char pad, const std::string& what, std::vector<Entry>& out) {
        const uint32_t freeBytes = le(bytes, at + 12, 2);
        const uint32_t recMask = le(bytes, at + 14, 4);
        const uint32_t dupMask = u8(bytes, at + 18), trlMask = u8(bytes, at + 19);
        const int recBits = int(u8(bytes, at + 20)), dupBits = int(u8(bytes, at + 21)), trlBits = int(u8(bytes, at + 22));
        const int width = int(u8(bytes, at + 23));
        const std::string where = what + ": leaf " + std::to_string(at);
        if (recBits + dupBits + trlBits != 8 * width)
            return bad(where + " bit counts do not fill its entries");
        const uint64_t wantRecMask = recBits >= 32 ? 0xFFFFFFFFull : (1ull << recBits) - 1;
        if (recMask != wantRecMask || dupMask != (1u << dupBits) - 1 || trlMask != (1u << trlBits) - 1)
            return bad(where + " masks do not match the bit counts");
        if ((1u << dupBits) - 1 < uint32_t(keylen) || (1u << trlBits) - 1 < uint32_t(keylen))
            return bad(where + " counts cannot express the key length");
        size_t keyEnd = at + 512;
        uint32_t stored = 0;
        std::string prev;
        int prevTrl = 0;
        for (uint32_t i = 0; i < n; ++i) {
            uint64_t v = 0;
            for (int b = width - 1; b >= 0; --b)
                v = v * 256 + u8(bytes, at + 24 + i * uint32_t(width) + uint32_t(b));
            const uint32_t rec = uint32_t(v & wantRecMask);
            const int dup = int((v >> recBits) & ((1u << dupBits) - 1));
            const int trl = int((v >> (recBits + dupBits)) & ((1u << trlBits) - 1));
            if (i == 0 && dup != 0)
                return bad(where + " first key shares bytes");
            if (dup + trl > keylen)
                return bad(where + " counts exceed the key");
            const int own = keylen - dup - trl;
            keyEnd -= size_t(own);
            stored += uint32_t(own);
            std::string key = prev.substr(0, size_t(dup)) + bytes.substr(keyEnd, size_t(own)) + std::string(size_t(trl), pad);
            // Canonical: the trail counts every pad byte, and the shared part is the longest
            // prefix that stays out of both keys' trails.
            int realTrl = 0;
            while (realTrl < keylen && key[size_t(keylen - 1 - realTrl)] == pad)
                ++realTrl;
            if (realTrl != trl)
                return bad(where + " trailing count is not exact for record " + std::to_string(rec));
            if (i > 0) {
                const int limit = keylen - std::max(trl, prevTrl);
                int lcp = 0;
                while (lcp < limit && prev[size_t(lcp)] == key[size_t(lcp)])
                    ++lcp;
                if (lcp != dup)
                    return bad(where + " shared count is not canonical for record " + std::to_string(rec));
            }
            out.push_back({key, rec});
            prev = key;
            prevTrl = trl;
        }
        if (at + 24 + n * uint32_t(width) > keyEnd)
            return bad(where + " keys overlap the entries");
        if (freeBytes != 488 - n * uint32_t(width) - stored)
            return bad(where + " free byte count is wrong");
        return true;
    }
};

inline std::string cut(const std::string& pool, size_t pos, size_t len) {
    if (pos >= pool.size())
        return {};
    std::string s = pool.substr(pos, len);
    return s.substr(0, s.find('\0'));
}

} // namespace detail

// `padOf` gives a tag's pad byte (blank for text keys, zero for others).
inline File read(const std::filesystem::path& path, const std::function<char(const std::string&)>& padOf) {
    using namespace detail;
    File f;
    Reader r;
    {
        std::ifstream in(path, std::ios::binary);
        r.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    f.size = r.bytes.size();
    if (r.bytes.size() < 1536 || r.bytes.size() % 512 != 0) {
        f.problem = "file size " + std::to_string(r.bytes.size()) + " is not a whole number of pages";
        return f;
    }
    f.version = be(r.bytes, 8);
    if (le(r.bytes, 12, 2) != 10 || u8(r.bytes, 14) != 0xE0)
        r.bad("file header fields wrong");
    std::vector<Entry> dir;
    int depth = 0;
    size_t pages = 0;
    r.tree(le(r.bytes, 0, 4), 10, ' ', "directory", dir, depth, pages);
    for (const Entry& e : dir) {
        Tag t;
        t.name = e.key.substr(0, e.key.find(' '));
        t.headerAt = e.rec;
        if (!r.page(e.rec, "header of " + t.name) || !r.page(e.rec + 512, "header of " + t.name))
            break;
        const std::string h = r.bytes.substr(e.rec, 1024);
        t.root = le(h, 0, 4);
        t.keyLength = int(le(h, 12, 2));
        t.options = uint8_t(u8(h, 14));
        t.descending = le(h, 502, 2) == 1;
        const std::string pool = h.substr(512);
        t.keyExpr = cut(pool, le(h, 508, 2), le(h, 510, 2));
        t.forExpr = cut(pool, le(h, 504, 2), le(h, 506, 2));
        if (u8(h, 15) != 1 || (t.options & 0x60) != 0x60)
            r.bad(t.name + ": header signature or options wrong");
        if (std::any_of(h.begin() + 494, h.begin() + 502, [](char c) { return c != 0; }))
            r.bad(t.name + ": collation is not machine order");
        if (t.keyLength < 1 || t.keyLength > 240) {
            r.bad(t.name + ": impossible key length");
            break;
        }
        r.tree(t.root, t.keyLength, padOf(t.name), t.name, t.entries, t.depth, t.pages);
        f.tags.push_back(std::move(t));
    }
    uint32_t at = le(r.bytes, 4, 4);
    while (at != 0 && at != 0xFFFFFFFFu) {
        if (!r.page(at, "free list"))
            break;
        f.freePages.push_back(at);
        at = le(r.bytes, at, 4);
    }
    f.problem = r.problem;
    return f;
}

// Its own key encoders, written again from the description.
inline std::string numberKey(double v) {
    if (v == 0)
        v = 0; // -0 as 0
    unsigned char b[8];
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(bits >> (8 * (7 - i)));
    if (b[0] & 0x80)
        for (auto& c : b)
            c = static_cast<unsigned char>(0xFF - c);
    else
        b[0] = static_cast<unsigned char>(b[0] + 0x80);
    return std::string(reinterpret_cast<char*>(b), 8);
}

// Julian day number of a Gregorian date (Fliegel and Van Flandern).
inline long julianDay(int y, int m, int d) {
    return (1461L * (y + 4800 + (m - 14) / 12)) / 4 + (367L * (m - 2 - 12 * ((m - 14) / 12))) / 12
        - (3L * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
}

inline std::string dateKey(const std::string& yyyymmdd) {
    if (yyyymmdd.find_first_not_of("0123456789") != std::string::npos || yyyymmdd.size() != 8)
        return numberKey(0);
    return numberKey(double(julianDay(std::stoi(yyyymmdd.substr(0, 4)), std::stoi(yyyymmdd.substr(4, 2)),
                                      std::stoi(yyyymmdd.substr(6, 2)))));
}

} // namespace cdxref
