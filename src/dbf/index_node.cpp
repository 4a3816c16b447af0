#include "dbf/index_node.h"

#include "dbf/dbf_error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace dbf::detail {

namespace {

constexpr int kLeafHeader = 24;
constexpr int kLeafSpace = kIndexPageSize - kLeafHeader; // 488
constexpr int kInteriorSpace = 500;

uint32_t le(const char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void putLe(char* p, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t be32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

void putBe32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

int countBits(int keyLength) { return std::bit_width(static_cast<unsigned>(keyLength)); }

int trailing(const std::string& key, char pad) {
    int n = 0;
    for (auto it = key.rbegin(); it != key.rend() && *it == pad; ++it)
        ++n;
    return n;
}

// The shared prefix a key may take from the one before it: never reaching into either
// key's trailing pad, which is what the other writers do and what every reader decodes.
int sharedPrefix(const std::string& prev, int prevTrail, const std::string& key, int trail, int keyLength) {
    const int limit = keyLength - std::max(trail, prevTrail);
    int n = 0;
    while (n < limit && prev[size_t(n)] == key[size_t(n)])
        ++n;
    return n;
}

int leafBytesUsed(const IndexNode& node, int keyLength, char pad, int entryBytes) {
    int used = static_cast<int>(node.size()) * entryBytes;
    int prevTrail = 0;
    for (size_t i = 0; i < node.size(); ++i) {
        const int trl = trailing(node.keys[i], pad);
        const int dup = i == 0 ? 0 : sharedPrefix(node.keys[i - 1], prevTrail, node.keys[i], trl, keyLength);
        used += keyLength - dup - trl;
        prevTrail = trl;
    }
    return used;
}

int neededEntryBytes(const IndexNode& node, int keyLength) {
    uint32_t maxRec = 0;
    for (uint32_t r : node.recnos)
        maxRec = std::max(maxRec, r);
    return std::max(node.entryBytes, leafEntryBytes(keyLength, maxRec));
}

} // namespace

int interiorCapacity(int keyLength) { return kInteriorSpace / (keyLength + 8); }

int leafEntryBytes(int keyLength, uint32_t maxRecno) {
    const int countWidth = 2 * countBits(keyLength);
    const int recWidth = std::max(1, static_cast<int>(std::bit_width(maxRecno)));
    return (countWidth + recWidth + 7) / 8;
}

IndexNode decodeNode(const char* page, uint32_t offset, int keyLength, char pad, const std::string& fileName) {
    auto damaged = [&](const std::string& what) -> DbfError {
        return DbfError(DbfError::Kind::Damaged, fileName,
                        "the index node at offset " + std::to_string(offset) + " is damaged: " + what);
    };
    IndexNode node;
    node.offset = offset;
    node.attributes = static_cast<uint16_t>(le(page, 2));
    const uint32_t n = le(page + 2, 2);
    node.left = le(page + 4, 4);
    node.right = le(page + 8, 4);
    if (!node.leaf()) {
        if (n > uint32_t(interiorCapacity(keyLength)))
            throw damaged(std::to_string(n) + " entries in an interior node");
        const char* p = page + 12;
        for (uint32_t i = 0; i < n; ++i, p += keyLength + 8) {
            node.keys.emplace_back(p, size_t(keyLength));
            node.recnos.push_back(be32(p + keyLength));
            node.children.push_back(be32(p + keyLength + 4));
        }
        return node;
    }
    const uint32_t recMask = le(page + 14, 4);
    const int recBits = static_cast<unsigned char>(page[20]);
    const int dupBits = static_cast<unsigned char>(page[21]);
    const int trlBits = static_cast<unsigned char>(page[22]);
    const int entryBytes = static_cast<unsigned char>(page[23]);
    if (n == 0) {
        node.entryBytes = entryBytes >= 1 && entryBytes <= 8 ? entryBytes : 0;
        return node;
    }
    if (entryBytes < 1 || entryBytes > 8 || recBits + dupBits + trlBits > 8 * entryBytes || recBits > 48
        || dupBits > 16 || trlBits > 16)
        throw damaged("impossible entry widths");
    if (n * uint32_t(entryBytes) > uint32_t(kLeafSpace))
        throw damaged(std::to_string(n) + " entries do not fit in a page");
    (void)recMask; // masks follow from the bit counts, which are what decoding relies on
    node.entryBytes = entryBytes;
    const uint64_t dupMask = (uint64_t(1) << dupBits) - 1;
    const uint64_t trlMask = (uint64_t(1) << trlBits) - 1;
    const uint64_t recMaskBits = (uint64_t(1) << recBits) - 1;
    int keyEnd = static_cast<int>(kIndexPageSize);
    const int tableEnd = kLeafHeader + static_cast<int>(n) * entryBytes;
    std::string prev(size_t(keyLength), pad);
    node.keys.reserve(n);
    node.recnos.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint64_t v = 0;
        const char* e = page + kLeafHeader + i * uint32_t(entryBytes);
        for (int b = entryBytes - 1; b >= 0; --b)
            v = (v << 8) | static_cast<unsigned char>(e[b]);
        const uint32_t rec = static_cast<uint32_t>(v & recMaskBits);
        int dup = static_cast<int>((v >> recBits) & dupMask);
        const int trl = static_cast<int>((v >> (recBits + dupBits)) & trlMask);
        if (i == 0)
            dup = 0;
        if (dup + trl > keyLength)
            throw damaged("entry " + std::to_string(i) + " claims more key bytes than the key has");
        const int stored = keyLength - dup - trl;
        keyEnd -= stored;
        if (keyEnd < tableEnd)
            throw damaged("the keys run into the entry table");
        std::string key(size_t(keyLength), pad);
        std::memcpy(key.data(), prev.data(), size_t(dup));
        std::memcpy(key.data() + dup, page + keyEnd, size_t(stored));
        node.keys.push_back(key);
        node.recnos.push_back(rec);
        prev = std::move(key);
    }
    return node;
}

bool nodeFits(const IndexNode& node, int keyLength, char pad) {
    if (!node.leaf())
        return node.size() <= size_t(interiorCapacity(keyLength));
    return leafBytesUsed(node, keyLength, pad, neededEntryBytes(node, keyLength)) <= kLeafSpace;
}

bool encodeNode(IndexNode& node, int keyLength, char pad, char* page) {
    std::memset(page, 0, kIndexPageSize);
    putLe(page, node.attributes, 2);
    putLe(page + 2, node.size(), 2);
    putLe(page + 4, node.left, 4);
    putLe(page + 8, node.right, 4);
    if (!node.leaf()) {
        if (node.size() > size_t(interiorCapacity(keyLength)))
            return false;
        char* p = page + 12;
        for (size_t i = 0; i < node.size(); ++i, p += keyLength + 8) {
            std::memcpy(p, node.keys[i].data(), size_t(keyLength));
            putBe32(p + keyLength, node.recnos[i]);
            putBe32(p + keyLength + 4, node.children[i]);
        }
        return true;
    }
    const int entryBytes = neededEntryBytes(node, keyLength);
    const int used = leafBytesUsed(node, keyLength, pad, entryBytes);
    if (used > kLeafSpace)
        return false;
    node.entryBytes = entryBytes;
    const int countWidth = countBits(keyLength);
    const int recBits = 8 * entryBytes - 2 * countWidth;
    putLe(page + 12, uint32_t(kLeafSpace - used), 2);
    putLe(page + 14, recBits >= 32 ? 0xFFFFFFFFULL : (uint64_t(1) << recBits) - 1, 4);
    page[18] = static_cast<char>((1u << countWidth) - 1);
    page[19] = static_cast<char>((1u << countWidth) - 1);
    page[20] = static_cast<char>(recBits);
    page[21] = static_cast<char>(countWidth);
    page[22] = static_cast<char>(countWidth);
    page[23] = static_cast<char>(entryBytes);
    int keyEnd = static_cast<int>(kIndexPageSize);
    int prevTrail = 0;
    for (size_t i = 0; i < node.size(); ++i) {
        const std::string& key = node.keys[i];
        const int trl = trailing(key, pad);
        const int dup = i == 0 ? 0 : sharedPrefix(node.keys[i - 1], prevTrail, key, trl, keyLength);
        const int stored = keyLength - dup - trl;
        keyEnd -= stored;
        std::memcpy(page + keyEnd, key.data() + dup, size_t(stored));
        const uint64_t v = uint64_t(node.recnos[i]) | (uint64_t(dup) << recBits)
            | (uint64_t(trl) << (recBits + countWidth));
        putLe(page + kLeafHeader + i * size_t(entryBytes), v, entryBytes);
        prevTrail = trl;
    }
    return true;
}

} // namespace dbf::detail
