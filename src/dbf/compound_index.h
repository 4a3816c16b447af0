#pragma once
// A compound index file (.cdx): a tag directory and, per tag, a B+ tree of fixed-length byte
// keys with record numbers, in 512-byte pages. Other programs that share the data folder
// read and write the same file, so every walk and every change happens under the file's
// lock byte (0x7FFFFFFE, exclusive), and a writer bumps the version counter in the header
// when it lets go, which tells the others to drop what they cached. Tree roots never move
// during upkeep, so tag headers stay as they are; pages a tree no longer needs go to the
// file's free list and are taken from it again.
//
// Keys are compared with memcmp and ties go by record number. The caller builds the keys
// (text keys from the shared byte-key builder, numbers and dates with dbf/index_keys.h);
// this class only stores and finds them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

struct IndexEntry {
    std::string key;
    uint32_t recno = 0;
    bool operator==(const IndexEntry&) const = default;
};

// What a new tag is made of.
struct TagDefinition {
    std::string name;          // up to 10 characters; stored upper-case
    std::string keyExpression; // stored as typed
    std::string forExpression; // empty: every record
    char keyType = 'C';        // result type of the key: C, N, D, I or L (F and B count as N)
    int keyLength = 0;         // 1 to 240
    bool unique = false;
    bool candidate = false;
    bool descending = false;
};

// A tag as read from its header.
struct TagInfo {
    std::string name;
    std::string keyExpression;
    std::string forExpression;
    int keyLength = 0;
    uint8_t options = 0;
    std::string collation; // empty for machine order
    bool descending = false;
    uint32_t headerOffset = 0;
    uint32_t rootOffset = 0;
    char keyType = 'C'; // not in the file: text unless the caller says otherwise

    bool unique() const { return (options & 0x01) != 0; }
    bool candidate() const { return (options & 0x04) != 0; }
    bool hasFor() const { return (options & 0x08) != 0; }
    // Why this engine cannot keep the tag current (a collation other than machine order,
    // option bits whose meaning is unknown, an impossible key length); empty when it can.
    std::string maintenanceProblem() const;
};

// The first place where a tag and what it should hold differ.
struct TagDifference {
    std::string tag;
    std::string key;   // the key concerned (raw bytes)
    uint32_t recno = 0;
    std::string what;  // a sentence for the user
};

class CompoundIndex {
public:
    // Opens an existing file; `writable` false opens it for reading only. Throws DbfError
    // naming the file when it is missing, damaged or in use beyond the retry time.
    static std::unique_ptr<CompoundIndex> open(const std::filesystem::path& path, bool writable = true);
    // Writes a new file holding the given tags, all empty. Fails when the file exists or a
    // definition is invalid (a name missing, too long or twice, a key length out of range,
    // expressions too long), leaving nothing behind.
    static void create(const std::filesystem::path& path, const std::vector<TagDefinition>& tags);

    ~CompoundIndex();
    CompoundIndex(const CompoundIndex&) = delete;
    CompoundIndex& operator=(const CompoundIndex&) = delete;

    const std::filesystem::path& path() const;
    std::string displayName() const;
    bool writable() const;
    // Tags in directory (name) order.
    const std::vector<TagInfo>& tags() const;
    const TagInfo* tag(std::string_view name) const; // without regard to case
    // The key type decides the pad byte of compressed keys (blank for text, zero for others),
    // which the file does not record: the caller that knows the key expression tells it.
    void setKeyType(std::string_view tag, char type);

    // The file's lock; nested calls count. The first re-reads the header and drops cached
    // pages when another writer changed the file; the last one, after a change, writes the
    // free-list head and the next version number, then lets go. Every method below takes
    // the lock itself when the caller does not hold it.
    bool lock(int timeoutMs = 2000);
    void unlock();
    // Forces written pages to the disk.
    void flush();

    // Walks a tag's entries in stored (ascending) order, or from the last one backwards;
    // `visit` returns false to stop.
    void walk(std::string_view tag, bool backwards, const std::function<bool(const IndexEntry&)>& visit);
    std::vector<IndexEntry> entries(std::string_view tag);
    // The first entry whose key equals `key` (all key-length bytes).
    std::optional<IndexEntry> find(std::string_view tag, const std::string& key);
    // The first entry whose key, cut to the length of `prefix`, is >= `prefix`.
    std::optional<IndexEntry> seekAtLeast(std::string_view tag, const std::string& prefix);
    bool contains(std::string_view tag, const std::string& key, uint32_t recno);

    // Inserts (key, recno); a unique tag that already holds the key is left as it is. The
    // key must be the tag's key length.
    void insert(std::string_view tag, const std::string& key, uint32_t recno);
    // Removes (key, recno); false when the tag does not hold it (the tag was out of date).
    bool remove(std::string_view tag, const std::string& key, uint32_t recno);

    // Replaces a tag's contents with `entries` (any order). A candidate tag with a key twice
    // is refused before anything is written; a unique tag keeps the lowest record per key.
    // `recordCount` sizes the record fields of the leaves.
    void rebuildTag(std::string_view tag, std::vector<IndexEntry> entries, uint32_t recordCount);
    // Writes the whole file again with the same tags, each filled from `entriesOf(tag)`.
    // Pages of the old trees are not kept; the caller has the table in exclusive use.
    void rebuildAll(const std::function<std::vector<IndexEntry>(const TagInfo&)>& entriesOf, uint32_t recordCount);

    // Compares a tag with what it should hold (`expected` in any order; for a unique tag
    // every record with a key, of which the tag must hold one record per key it holds) and
    // checks the tree's own structure on the way. Empty when they agree.
    std::optional<TagDifference> compare(std::string_view tag, std::vector<IndexEntry> expected);

private:
    CompoundIndex();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dbf
