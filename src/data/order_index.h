#pragma once
// One order of a table over its committed records: (key bytes, record number) sorted with
// memcmp, ties in record order. It is built the first time a cursor walks or seeks the order,
// not when the order is chosen, and one index serves every cursor of the table in the program
// (OrderIndex::shared): what a cursor has edited but not committed stays in that cursor, which
// lays its own pending records over the index as it walks.
//
// Keys live end to end in one byte arena, with the first eight bytes of each kept beside its
// record number, so that most comparisons of a sort are one integer comparison. Changes go to
// an unsorted tail and leave tombstones in the sorted part; the next walk merges them in.

#include "data/order_key.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace data {

// Keys with their record numbers, in one arena.
class KeyList {
public:
    struct Entry {
        uint64_t head;   // the key's first eight bytes, big-endian, zero-filled
        uint32_t offset; // in the arena
        uint32_t size;
        int64_t recno;   // 0: a tombstone
    };

    explicit KeyList(bool descending = false) : descending_(descending) {}

    void clear();
    void reserve(size_t entries, size_t bytes);
    // Adds a record with a copy of its key.
    void add(int64_t recno, std::string_view key);
    // Adds a record whose key was appended to arena() from `offset` on: a build writes each
    // key straight into the arena.
    void addFromArena(int64_t recno, size_t offset);
    size_t size() const { return entries_.size(); }
    const Entry& at(size_t i) const { return entries_[i]; }
    Entry& at(size_t i) { return entries_[i]; }
    std::string_view key(const Entry& e) const { return {arena_.data() + e.offset, e.size}; }
    // <0, 0, >0 for the keys alone (descending orders reversed), then record order.
    int compareKeys(const Entry& a, const KeyList& bList, const Entry& b) const;
    int compare(const Entry& a, const KeyList& bList, const Entry& b) const;
    // memcmp order of two keys, a key before every longer key it begins.
    static int compareBytes(std::string_view a, std::string_view b);
    // Where record r stands among records of equal key: records appended while buffered
    // (negative numbers -1, -2, ...) after every record of the file, in the order appended.
    static int64_t sequenceOf(int64_t r) { return r > 0 ? r : (int64_t(1) << 62) - r; }
    void sort();
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }
    std::string& arena() { return arena_; }
    bool descending() const { return descending_; }

private:
    bool descending_;
    std::vector<Entry> entries_;
    std::string arena_;
};

// Where an index reads records and works keys out: a cursor of its table.
class KeySource {
public:
    virtual ~KeySource() = default;
    // The file's bytes of record r (never a pending edit's), valid until the next call.
    virtual const char* committedRecord(uint32_t r) = 0;
    // Appends the key of record r with `bytes` to `key`; false when the order leaves it out.
    virtual bool appendKey(const OrderKey& order, int64_t r, const char* bytes, std::string& key) = 0;
};

class OrderIndex {
public:
    explicit OrderIndex(OrderKey key);

    // The index of this order of the table at `tablePath` that the program's cursors share,
    // made (unbuilt) when none is alive; a key that reads more than the record gets one of
    // its own each time.
    static std::shared_ptr<OrderIndex> shared(const QString& tablePath, OrderKey key);

    const OrderKey& key() const { return key_; }
    bool built() const { return built_; }
    // Records 1..coverage() are in (or deliberately left out of) the index.
    uint32_t coverage() const { return coverage_; }
    // Changes whenever a record's place in the order may have changed.
    uint64_t version() const { return version_; }

    // Builds over records 1..count; on failure the index stays unbuilt and the error goes on.
    void build(KeySource& source, uint32_t count);
    // Takes in records coverage()+1..upTo (appended since).
    void absorb(KeySource& source, uint32_t upTo);
    // A committed record as it now stands.
    void update(KeySource& source, int64_t r, const char* bytes);
    // Forgets everything (the file lost records).
    void reset();

    // The sorted sequence, with changes merged in first.
    void merge();
    size_t size() const { return sorted_.size(); }
    int64_t recnoAt(size_t i) const { return sorted_.at(i).recno; }
    std::string_view keyAt(size_t i) const { return sorted_.key(sorted_.at(i)); }
    const KeyList& sorted() const { return sorted_; }
    // Position of record r in the sequence; -1 when the order leaves it out. After merge().
    int64_t indexOf(int64_t r) const;
    // The key of record r as the index has it; nullopt when the order leaves it out.
    std::optional<std::string_view> keyOf(int64_t r) const;

private:
    void keepLowestOfEachKey();
    // The record that stands for `key` in a unique order; 0 when none does.
    int64_t holderOf(std::string_view key) const;
    void addToTail(int64_t r, std::string_view key);
    void remove(int64_t r);
    bool dirty() const { return !tail_.entries().empty() || tombstones_ != 0; }

    OrderKey key_;
    bool built_ = false;
    uint32_t coverage_ = 0;
    uint64_t version_ = 1;
    KeyList sorted_;
    size_t tombstones_ = 0;
    std::vector<int32_t> positions_; // recno -> index in sorted_, -1 when absent
    KeyList tail_;
    std::unordered_map<int64_t, size_t> tailIndex_;
    std::string scratch_;
};

} // namespace data
