#pragma once
// One 512-byte node of a compound index tree, decoded: interior nodes route by the last
// (key, record) of each child; leaves hold every (key, record) pair, stored compressed
// (each key keeps only the bytes it does not share with the key before it and its
// trailing pad bytes are counted, not stored).

#include <cstdint>
#include <string>
#include <vector>

namespace dbf::detail {

constexpr uint32_t kIndexPageSize = 512;
constexpr uint32_t kNoNode = 0xFFFFFFFFU;

constexpr uint16_t kNodeRoot = 0x01;
constexpr uint16_t kNodeLeaf = 0x02;

struct IndexNode {
    uint32_t offset = 0;
    uint16_t attributes = kNodeLeaf;
    uint32_t left = kNoNode;
    uint32_t right = kNoNode;
    std::vector<std::string> keys;  // each exactly the tag's key length, pad bytes included
    std::vector<uint32_t> recnos;
    std::vector<uint32_t> children; // interior nodes only, one per key
    int entryBytes = 0;             // leaf: bytes per entry it was read or last written with

    bool leaf() const { return (attributes & kNodeLeaf) != 0; }
    bool root() const { return (attributes & kNodeRoot) != 0; }
    size_t size() const { return keys.size(); }
};

// Entries an interior node of this key length holds.
int interiorCapacity(int keyLength);

// Decodes a page; throws DbfError(Damaged) naming `fileName` when its counts or sizes
// contradict each other. `pad` is the tag's pad byte (blank for text keys, zero otherwise).
IndexNode decodeNode(const char* page, uint32_t offset, int keyLength, char pad, const std::string& fileName);

// Encodes into a 512-byte page; false when the entries do not fit. A leaf is written with
// the canonical compression and the fewest entry bytes that hold its largest record number
// (never fewer than node.entryBytes); node.entryBytes is updated.
bool encodeNode(IndexNode& node, int keyLength, char pad, char* page);

// Whether the node's entries fit in one page.
bool nodeFits(const IndexNode& node, int keyLength, char pad);

// Entry bytes a leaf needs for record numbers up to `maxRecno` with this key length.
int leafEntryBytes(int keyLength, uint32_t maxRecno);

} // namespace dbf::detail
