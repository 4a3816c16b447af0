#include "dbf/compound_index.h"

#include "dbf/dbf_error.h"
#include "dbf/index_node.h"
#include "dbf/ofd_lock.h"
#include "dbf/posix_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <unordered_map>

namespace dbf {

namespace fs = std::filesystem;
using detail::IndexNode;
using detail::kIndexPageSize;
using detail::kNoNode;

namespace {

constexpr uint32_t kHeaderSize = 1024;
constexpr uint64_t kLockOffset = 0x7FFFFFFE;
constexpr int kDirectoryKeyLength = 10;
constexpr uint8_t kTagOptionBase = 0x60;  // compact format, compound index
constexpr uint8_t kFileOptions = 0xE0;
constexpr uint8_t kUnique = 0x01;
constexpr uint8_t kCandidate = 0x04;
constexpr uint8_t kHasFor = 0x08;
constexpr uint8_t kKnownTagOptions = 0x01 | 0x04 | 0x08 | 0x20 | 0x40;
constexpr size_t kMaxCachedNodes = 32768;
constexpr int kOpenLockTimeoutMs = 2000;

uint32_t le32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}
uint16_t le16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}
uint32_t be32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}
void putLe32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putLe16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void putBe32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

char padFor(char keyType) { return keyType == 'C' ? ' ' : '\0'; }

int compareEntry(const std::string& k1, uint32_t r1, const std::string& k2, uint32_t r2) {
    const int c = std::memcmp(k1.data(), k2.data(), std::min(k1.size(), k2.size()));
    if (c != 0)
        return c;
    if (r1 != r2)
        return r1 < r2 ? -1 : 1;
    return 0;
}

bool entryLess(const IndexEntry& a, const IndexEntry& b) { return compareEntry(a.key, a.recno, b.key, b.recno) < 0; }

// A printable form of a key for messages: text keys as they are, other keys in hex.
std::string showKey(const std::string& key) {
    bool text = true;
    for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20)
            text = false;
    if (text) {
        std::string t = key;
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        return "\"" + t + "\"";
    }
    static const char* hex = "0123456789ABCDEF";
    std::string h;
    for (char c : key) {
        h += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
        h += hex[static_cast<unsigned char>(c) & 0xF];
    }
    return h;
}

// A header record (file header or tag header): root, key length, options and the
// expression pool.
std::string headerRecord(uint32_t root, int keyLength, uint8_t options, bool descending, const std::string& keyExpr,
                         const std::string& forExpr) {
    std::string h(kHeaderSize, '\0');
    putLe32(h.data(), root);
    putLe16(h.data() + 12, static_cast<uint16_t>(keyLength));
    h[14] = static_cast<char>(options);
    h[15] = 0x01;
    putLe16(h.data() + 502, descending ? 1 : 0);
    putLe16(h.data() + 504, static_cast<uint16_t>(keyExpr.size() + 1));
    putLe16(h.data() + 506, static_cast<uint16_t>(forExpr.size() + 1));
    putLe16(h.data() + 508, 0);
    putLe16(h.data() + 510, static_cast<uint16_t>(keyExpr.size() + 1));
    std::memcpy(h.data() + 512, keyExpr.data(), keyExpr.size());
    std::memcpy(h.data() + 512 + keyExpr.size() + 1, forExpr.data(), forExpr.size());
    return h;
}

TagInfo parseTagHeader(const char* h, const std::string& name, uint32_t headerOffset) {
    TagInfo t;
    t.name = name;
    t.headerOffset = headerOffset;
    t.rootOffset = le32(h);
    t.keyLength = le16(h + 12);
    t.options = static_cast<uint8_t>(h[14]);
    t.descending = le16(h + 502) != 0;
    const char* coll = h + 494;
    bool zeros = std::all_of(coll, coll + 8, [](char c) { return c == 0; });
    if (!zeros) {
        std::string c(coll, strnlen(coll, 8));
        if (c != "MACHINE")
            t.collation = c.empty() ? std::string("(unnamed)") : c;
    }
    const char* pool = h + 512;
    const uint16_t forPos = le16(h + 504), forLen = le16(h + 506), keyPos = le16(h + 508), keyLen = le16(h + 510);
    auto text = [&](uint16_t pos, uint16_t len) {
        if (pos >= 512)
            return std::string();
        const size_t max = std::min<size_t>(len, 512 - pos);
        return std::string(pool + pos, strnlen(pool + pos, max));
    };
    const size_t firstNul = strnlen(pool, 512);
    if (keyLen == 0 || keyPos + keyLen > 512 || forPos + forLen > 512) {
        // Some writers leave the positions out: the pool is key, NUL, FOR, NUL.
        t.keyExpression.assign(pool, firstNul);
        if (firstNul + 1 < 512)
            t.forExpression = std::string(pool + firstNul + 1, strnlen(pool + firstNul + 1, 512 - firstNul - 1));
    } else {
        t.keyExpression = text(keyPos, keyLen);
        t.forExpression = forLen > 1 ? text(forPos, forLen) : std::string();
    }
    return t;
}

} // namespace

std::string TagInfo::maintenanceProblem() const {
    if (!collation.empty())
        return "it uses the collation " + collation + ", not machine order";
    if (options & ~kKnownTagOptions)
        return "it has index options this program does not know (0x" + std::string(1, "0123456789ABCDEF"[options >> 4])
            + std::string(1, "0123456789ABCDEF"[options & 0xF]) + ")";
    if (keyLength < 1 || keyLength > 240)
        return "its key length " + std::to_string(keyLength) + " is impossible";
    return {};
}

// How a tree is read and written: its root and the shape of its keys.
struct Tree {
    uint32_t root = 0;
    int keyLength = 0;
    char pad = ' ';
    bool unique = false;
    std::string name;
};

struct CompoundIndex::Impl {
    fs::path path;
    std::string name;
    detail::PosixFile file;
    bool writable = false;
    std::vector<TagInfo> tags;
    std::map<std::string, char> keyTypes;
    uint32_t directoryRoot = 0;
    uint32_t freeHead = 0;
    uint32_t version = 0;
    int lockDepth = 0;
    bool changed = false;
    std::unordered_map<uint32_t, IndexNode> cache;

    [[noreturn]] void fail(DbfError::Kind kind, const std::string& what) const { throw DbfError(kind, name, what); }

    Tree directory() const { return Tree{directoryRoot, kDirectoryKeyLength, ' ', false, "the tag directory"}; }

    Tree treeOf(std::string_view tagName) const {
        const std::string wanted = upperAscii(std::string(tagName));
        for (const TagInfo& t : tags)
            if (t.name == wanted)
                return Tree{t.rootOffset, t.keyLength, padFor(t.keyType), t.unique(), t.name};
        fail(DbfError::Kind::Invalid, "the index has no tag " + std::string(tagName));
    }

    TagInfo* tagInfo(std::string_view tagName) {
        const std::string wanted = upperAscii(std::string(tagName));
        for (TagInfo& t : tags)
            if (t.name == wanted)
                return &t;
        return nullptr;
    }

    void checkOffset(uint32_t offset, const std::string& what) const {
        if (offset % kIndexPageSize != 0 || offset < kHeaderSize || uint64_t(offset) + kIndexPageSize > file.size())
            fail(DbfError::Kind::Damaged, what + " points outside the file (offset " + std::to_string(offset) + ")");
    }

    const IndexNode& node(const Tree& tree, uint32_t offset) {
        auto it = cache.find(offset);
        if (it != cache.end())
            return it->second;
        checkOffset(offset, "a node of " + tree.name);
        char page[kIndexPageSize];
        file.readExactAt(offset, page, kIndexPageSize, "an index node");
        if (cache.size() >= kMaxCachedNodes)
            cache.clear();
        return cache.emplace(offset, detail::decodeNode(page, offset, tree.keyLength, tree.pad, name)).first->second;
    }

    // Writes the node when its entries fit in a page; false, writing nothing, when they do not.
    bool tryWrite(const Tree& tree, IndexNode& n) {
        char page[kIndexPageSize];
        if (!detail::encodeNode(n, tree.keyLength, tree.pad, page))
            return false;
        file.writeAt(n.offset, page, kIndexPageSize);
        cache[n.offset] = n;
        changed = true;
        return true;
    }

    void write(const Tree& tree, IndexNode& n) {
        if (!tryWrite(tree, n))
            fail(DbfError::Kind::Invalid, "an index node of " + tree.name + " overflowed");
    }

    uint32_t allocate() {
        if (freeHead != 0 && freeHead != kNoNode && freeHead % kIndexPageSize == 0 && freeHead >= kHeaderSize
            && uint64_t(freeHead) + kIndexPageSize <= file.size()) {
            const uint32_t page = freeHead;
            char next[4];
            file.readExactAt(page, next, 4, "a free index page");
            const uint32_t n = le32(next);
            // A damaged link ends the list rather than handing out a page in use.
            freeHead = (n == kNoNode || (n % kIndexPageSize == 0 && n >= kHeaderSize && uint64_t(n) + kIndexPageSize <= file.size()))
                ? n
                : 0;
            if (freeHead == kNoNode)
                freeHead = 0;
            cache.erase(page);
            changed = true;
            return page;
        }
        freeHead = 0;
        const uint64_t size = file.size();
        const uint64_t at = (size + kIndexPageSize - 1) / kIndexPageSize * kIndexPageSize;
        if (at + kIndexPageSize > 0xFFFFFE00ULL)
            fail(DbfError::Kind::Invalid, "the index file cannot grow any further");
        char zero[kIndexPageSize] = {};
        file.writeAt(at, zero, kIndexPageSize);
        changed = true;
        return static_cast<uint32_t>(at);
    }

    void release(uint32_t page) {
        char buf[kIndexPageSize] = {};
        putLe32(buf, freeHead);
        file.writeAt(page, buf, kIndexPageSize);
        cache.erase(page);
        freeHead = page;
        changed = true;
    }

    // Loads the header's root, free list and version and the tags from the directory.
    void load() {
        char h[16];
        file.readExactAt(0, h, sizeof h, "the index header");
        directoryRoot = le32(h);
        freeHead = le32(h + 4);
        if (freeHead == kNoNode)
            freeHead = 0;
        version = be32(h + 8);
        cache.clear();
        std::vector<TagInfo> loaded;
        std::vector<std::pair<std::string, uint32_t>> names;
        walkTree(directory(), false, [&](const std::string& key, uint32_t rec) {
            std::string n = key;
            while (!n.empty() && (n.back() == ' ' || n.back() == '\0'))
                n.pop_back();
            names.emplace_back(upperAscii(n), rec);
            return true;
        });
        for (const auto& [tagName, offset] : names) {
            if (offset % kIndexPageSize != 0 || offset < kHeaderSize || uint64_t(offset) + kHeaderSize > file.size())
                fail(DbfError::Kind::Damaged, "the header of tag " + tagName + " points outside the file");
            char th[kHeaderSize];
            file.readExactAt(offset, th, kHeaderSize, "a tag header");
            TagInfo t = parseTagHeader(th, tagName, offset);
            auto known = keyTypes.find(tagName);
            if (known != keyTypes.end())
                t.keyType = known->second;
            loaded.push_back(std::move(t));
        }
        tags = std::move(loaded);
    }

    // Refreshes what was cached when another writer changed the file since.
    void revalidate() {
        char h[12];
        file.readExactAt(0, h, sizeof h, "the index header");
        uint32_t head = le32(h + 4);
        if (head == kNoNode)
            head = 0;
        if (be32(h + 8) != version || head != freeHead || le32(h) != directoryRoot)
            load();
    }

    bool lock(int timeoutMs) {
        if (lockDepth == 0) {
            if (!detail::lockWithRetry(file.fd(), kLockOffset, 1,
                                       writable ? detail::LockType::Exclusive : detail::LockType::Shared, timeoutMs, name))
                return false;
            try {
                revalidate();
            } catch (...) {
                detail::unlock(file.fd(), kLockOffset, 1);
                throw;
            }
        }
        ++lockDepth;
        return true;
    }

    void unlock() {
        if (lockDepth == 0)
            return;
        if (--lockDepth > 0)
            return;
        try {
            if (changed) {
                char h[8];
                putLe32(h, freeHead);
                putBe32(h + 4, version + 1);
                file.writeAt(4, h, sizeof h);
                ++version;
                changed = false;
            }
        } catch (...) {
            changed = false;
            detail::unlock(file.fd(), kLockOffset, 1);
            throw;
        }
        detail::unlock(file.fd(), kLockOffset, 1);
    }

    struct Guard {
        Impl* d;
        explicit Guard(Impl* impl) : d(impl) {
            if (!d->lock(kOpenLockTimeoutMs))
                d->fail(DbfError::Kind::InUse, "the index file is in use by another user");
        }
        ~Guard() {
            try {
                d->unlock();
            } catch (...) {
                // the unlock of a failed change; the failure itself is what is reported
            }
        }
    };

    void requireWritable() const {
        if (!writable)
            fail(DbfError::Kind::ReadOnly, "the index file was opened for reading only");
    }

    // Visits leaf entries from the left or right end along the sibling links.
    template <class Visit>
    void walkTree(const Tree& tree, bool backwards, Visit visit) {
        uint32_t at = tree.root;
        size_t guard = file.size() / kIndexPageSize + 1;
        for (;;) {
            const IndexNode& n = node(tree, at);
            if (n.leaf())
                break;
            if (n.size() == 0)
                fail(DbfError::Kind::Damaged, "an interior node of " + tree.name + " is empty");
            at = backwards ? n.children.back() : n.children.front();
            if (--guard == 0)
                fail(DbfError::Kind::Damaged, "the tree of " + tree.name + " loops");
        }
        guard = file.size() / kIndexPageSize + 1;
        while (at != kNoNode) {
            const IndexNode n = node(tree, at); // a copy: a visit may touch the cache
            if (!n.leaf())
                fail(DbfError::Kind::Damaged, "the leaf level of " + tree.name + " links to an interior node");
            if (backwards) {
                for (size_t i = n.size(); i-- > 0;)
                    if (!visit(n.keys[i], n.recnos[i]))
                        return;
                at = n.left;
            } else {
                for (size_t i = 0; i < n.size(); ++i)
                    if (!visit(n.keys[i], n.recnos[i]))
                        return;
                at = n.right;
            }
            if (--guard == 0)
                fail(DbfError::Kind::Damaged, "the leaf level of " + tree.name + " loops");
        }
    }

    struct Step {
        uint32_t offset;
        size_t index; // the child taken (interior) or the entry found (leaf)
    };

    // The path from the root to the leaf where the first entry that `atLeast` accepts is or
    // would be, with that entry's position in the leaf.
    template <class AtLeast>
    std::vector<Step> descend(const Tree& tree, AtLeast atLeast) {
        std::vector<Step> path;
        uint32_t at = tree.root;
        for (int depth = 0;; ++depth) {
            if (depth > 64)
                fail(DbfError::Kind::Damaged, "the tree of " + tree.name + " is too deep to be sound");
            const IndexNode& n = node(tree, at);
            size_t i = 0;
            while (i < n.size() && !atLeast(n.keys[i], n.recnos[i]))
                ++i;
            if (n.leaf()) {
                path.push_back({at, i});
                return path;
            }
            if (n.size() == 0)
                fail(DbfError::Kind::Damaged, "an interior node of " + tree.name + " is empty");
            if (i == n.size())
                i = n.size() - 1;
            path.push_back({at, i});
            at = n.children[i];
        }
    }

    std::vector<Step> descendExact(const Tree& tree, const std::string& key, uint32_t recno) {
        return descend(tree, [&](const std::string& k, uint32_t r) { return compareEntry(k, r, key, recno) >= 0; });
    }

    // The first entry at or after the path's leaf position, moving right past the leaf end.
    std::optional<IndexEntry> entryAt(const Tree& tree, const std::vector<Step>& path) {
        uint32_t at = path.back().offset;
        size_t i = path.back().index;
        size_t guard = file.size() / kIndexPageSize + 1;
        while (at != kNoNode) {
            const IndexNode& n = node(tree, at);
            if (i < n.size())
                return IndexEntry{n.keys[i], n.recnos[i]};
            at = n.right;
            i = 0;
            if (--guard == 0)
                fail(DbfError::Kind::Damaged, "the leaf level of " + tree.name + " loops");
        }
        return std::nullopt;
    }

    std::optional<IndexEntry> firstWithPrefix(const Tree& tree, const std::string& prefix) {
        const size_t len = std::min(prefix.size(), size_t(tree.keyLength));
        auto path = descend(tree, [&](const std::string& k, uint32_t) { return std::memcmp(k.data(), prefix.data(), len) >= 0; });
        return entryAt(tree, path);
    }

    std::optional<IndexEntry> firstWithKey(const Tree& tree, const std::string& key) {
        auto e = firstWithPrefix(tree, key);
        if (e && e->key == key)
            return e;
        return std::nullopt;
    }

    static IndexNode splitOff(IndexNode& n, size_t at) {
        IndexNode right;
        right.attributes = n.attributes;
        right.entryBytes = n.entryBytes;
        right.keys.assign(n.keys.begin() + long(at), n.keys.end());
        right.recnos.assign(n.recnos.begin() + long(at), n.recnos.end());
        n.keys.resize(at);
        n.recnos.resize(at);
        if (!n.leaf()) {
            right.children.assign(n.children.begin() + long(at), n.children.end());
            n.children.resize(at);
        }
        return right;
    }

    // Where to cut an overfull node so both halves fit: in the middle, or, when the entry
    // went onto the end of the rightmost node (appends in key order), just before it, so
    // that a run of appends leaves full nodes behind.
    size_t splitPoint(const Tree& tree, const IndexNode& n, bool appendedAtEnd) {
        auto fits = [&](size_t from, size_t to) {
            IndexNode part;
            part.attributes = n.attributes;
            part.entryBytes = n.entryBytes;
            part.keys.assign(n.keys.begin() + long(from), n.keys.begin() + long(to));
            part.recnos.assign(n.recnos.begin() + long(from), n.recnos.begin() + long(to));
            if (!n.leaf())
                part.children.assign(n.children.begin() + long(from), n.children.begin() + long(to));
            return detail::nodeFits(part, tree.keyLength, tree.pad);
        };
        const size_t count = n.size();
        if (appendedAtEnd && fits(0, count - 1))
            return count - 1;
        size_t at = count / 2;
        for (int tries = 0; tries < int(count); ++tries) {
            const bool leftFits = fits(0, at), rightFits = fits(at, count);
            if (leftFits && rightFits)
                return at;
            if (!leftFits && at > 1)
                --at;
            else if (!rightFits && at + 1 < count)
                ++at;
            else
                break;
        }
        fail(DbfError::Kind::Invalid, "an index node of " + tree.name + " cannot be split");
    }

    // Writes a changed node and carries the change up the path: a new last entry updates the
    // parent's entry, an overfull node splits (the root into two children beneath it, so
    // that it stays where it is).
    void settle(const Tree& tree, std::vector<Step>& path, size_t level, IndexNode n, bool appendedAtEnd) {
        for (;;) {
            if (tryWrite(tree, n)) {
                if (level == 0)
                    return;
                IndexNode parent = node(tree, path[level - 1].offset);
                const size_t idx = path[level - 1].index;
                if (parent.keys[idx] == n.keys.back() && parent.recnos[idx] == n.recnos.back())
                    return;
                parent.keys[idx] = n.keys.back();
                parent.recnos[idx] = n.recnos.back();
                n = std::move(parent);
                --level;
                appendedAtEnd = false;
                continue;
            }
            const size_t cut = splitPoint(tree, n, appendedAtEnd && n.right == kNoNode);
            if (n.root()) {
                IndexNode left = n;
                IndexNode right = splitOff(left, cut);
                left.attributes = static_cast<uint16_t>(left.attributes & ~detail::kNodeRoot);
                right.attributes = left.attributes;
                left.offset = allocate();
                right.offset = allocate();
                left.left = kNoNode;
                left.right = right.offset;
                right.left = left.offset;
                right.right = kNoNode;
                write(tree, left);
                write(tree, right);
                IndexNode root;
                root.offset = n.offset;
                root.attributes = static_cast<uint16_t>(detail::kNodeRoot | (n.attributes & 0x04));
                root.keys = {left.keys.back(), right.keys.back()};
                root.recnos = {left.recnos.back(), right.recnos.back()};
                root.children = {left.offset, right.offset};
                write(tree, root);
                return;
            }
            IndexNode right = splitOff(n, cut);
            right.offset = allocate();
            right.left = n.offset;
            right.right = n.right;
            if (n.right != kNoNode) {
                IndexNode sibling = node(tree, n.right);
                sibling.left = right.offset;
                write(tree, sibling);
            }
            n.right = right.offset;
            write(tree, n);
            write(tree, right);
            IndexNode parent = node(tree, path[level - 1].offset);
            const size_t idx = path[level - 1].index;
            parent.keys[idx] = n.keys.back();
            parent.recnos[idx] = n.recnos.back();
            parent.keys.insert(parent.keys.begin() + long(idx) + 1, right.keys.back());
            parent.recnos.insert(parent.recnos.begin() + long(idx) + 1, right.recnos.back());
            parent.children.insert(parent.children.begin() + long(idx) + 1, right.offset);
            appendedAtEnd = appendedAtEnd && idx + 1 == parent.size() - 1;
            n = std::move(parent);
            --level;
        }
    }

    void insert(const Tree& tree, const std::string& key, uint32_t recno) {
        if (int(key.size()) != tree.keyLength)
            fail(DbfError::Kind::Invalid, "a key of " + std::to_string(key.size()) + " bytes does not fit " + tree.name
                                              + ", whose keys have " + std::to_string(tree.keyLength));
        if (tree.unique && firstWithKey(tree, key))
            return;
        auto path = descendExact(tree, key, recno);
        IndexNode leaf = node(tree, path.back().offset);
        const size_t pos = path.back().index;
        if (pos < leaf.size() && leaf.keys[pos] == key && leaf.recnos[pos] == recno)
            return; // already there
        leaf.keys.insert(leaf.keys.begin() + long(pos), key);
        leaf.recnos.insert(leaf.recnos.begin() + long(pos), recno);
        const bool atEnd = pos + 1 == leaf.size();
        settle(tree, path, path.size() - 1, std::move(leaf), atEnd);
    }

    bool remove(const Tree& tree, const std::string& key, uint32_t recno) {
        if (int(key.size()) != tree.keyLength)
            return false;
        auto path = descendExact(tree, key, recno);
        IndexNode n = node(tree, path.back().offset);
        const size_t pos = path.back().index;
        if (pos >= n.size() || n.keys[pos] != key || n.recnos[pos] != recno)
            return false;
        bool lastChanged = pos + 1 == n.size();
        n.keys.erase(n.keys.begin() + long(pos));
        n.recnos.erase(n.recnos.begin() + long(pos));
        size_t level = path.size() - 1;
        for (;;) {
            if (n.size() == 0 && !n.root()) {
                // An emptied node leaves its level and its parent, and its page goes to the free list.
                if (n.left != kNoNode) {
                    IndexNode l = node(tree, n.left);
                    l.right = n.right;
                    write(tree, l);
                }
                if (n.right != kNoNode) {
                    IndexNode r = node(tree, n.right);
                    r.left = n.left;
                    write(tree, r);
                }
                release(n.offset);
                IndexNode parent = node(tree, path[level - 1].offset);
                const size_t idx = path[level - 1].index;
                lastChanged = idx + 1 == parent.size();
                parent.keys.erase(parent.keys.begin() + long(idx));
                parent.recnos.erase(parent.recnos.begin() + long(idx));
                parent.children.erase(parent.children.begin() + long(idx));
                n = std::move(parent);
                --level;
                continue;
            }
            if (n.root()) {
                if (n.size() == 0) {
                    n.attributes = static_cast<uint16_t>(detail::kNodeRoot | detail::kNodeLeaf | (n.attributes & 0x04));
                    n.children.clear();
                } else if (!n.leaf() && n.size() == 1) {
                    // A root with one child takes the child's place, staying at its offset.
                    IndexNode child = node(tree, n.children[0]);
                    release(child.offset);
                    child.offset = n.offset;
                    child.attributes = static_cast<uint16_t>(child.attributes | detail::kNodeRoot);
                    child.left = kNoNode;
                    child.right = kNoNode;
                    n = std::move(child);
                }
                write(tree, n);
                return true;
            }
            write(tree, n);
            if (!lastChanged)
                return true;
            IndexNode parent = node(tree, path[level - 1].offset);
            const size_t idx = path[level - 1].index;
            if (parent.keys[idx] == n.keys.back() && parent.recnos[idx] == n.recnos.back())
                return true;
            parent.keys[idx] = n.keys.back();
            parent.recnos[idx] = n.recnos.back();
            lastChanged = idx + 1 == parent.size();
            n = std::move(parent);
            --level;
        }
    }

    // Every page of a tree, root first; throws Damaged on a loop or a bad pointer.
    std::vector<uint32_t> pagesOf(const Tree& tree) {
        std::vector<uint32_t> out;
        std::set<uint32_t> seen;
        std::vector<uint32_t> level{tree.root};
        while (!level.empty()) {
            std::vector<uint32_t> next;
            for (uint32_t p : level) {
                if (!seen.insert(p).second)
                    fail(DbfError::Kind::Damaged, "a page of " + tree.name + " is reached twice");
                out.push_back(p);
                const IndexNode& n = node(tree, p);
                if (!n.leaf())
                    next.insert(next.end(), n.children.begin(), n.children.end());
            }
            level = std::move(next);
        }
        return out;
    }

    // Builds the nodes of a tree over sorted entries: leaves packed full, then interior
    // levels over their last entries. `place` gives each node its page; the top node gets
    // the root bit and `rootPage`.
    std::vector<IndexNode> buildNodes(const Tree& tree, const std::vector<IndexEntry>& sorted, uint32_t recordCount,
                                      uint32_t rootPage, const std::function<uint32_t()>& place) {
        std::vector<IndexNode> all;
        std::vector<IndexNode> level;
        const int entryBytes = detail::leafEntryBytes(tree.keyLength, recordCount);
        IndexNode cur;
        cur.attributes = detail::kNodeLeaf;
        cur.entryBytes = entryBytes;
        // Incremental packing: adding an entry costs its entry bytes and the key bytes it does
        // not share with the one before it.
        auto trailing = [&](const std::string& k) {
            int n = 0;
            for (auto it = k.rbegin(); it != k.rend() && *it == tree.pad; ++it)
                ++n;
            return n;
        };
        int used = 0, prevTrail = 0;
        for (const IndexEntry& e : sorted) {
            const int trl = trailing(e.key);
            int dup = 0;
            if (!cur.keys.empty()) {
                const int limit = tree.keyLength - std::max(trl, prevTrail);
                const std::string& prev = cur.keys.back();
                while (dup < limit && prev[size_t(dup)] == e.key[size_t(dup)])
                    ++dup;
            }
            int cost = entryBytes + tree.keyLength - dup - trl;
            if (!cur.keys.empty() && used + cost > 488) {
                level.push_back(std::move(cur));
                cur = IndexNode();
                cur.attributes = detail::kNodeLeaf;
                cur.entryBytes = entryBytes;
                used = 0;
                cost = entryBytes + tree.keyLength - trl;
            }
            cur.keys.push_back(e.key);
            cur.recnos.push_back(e.recno);
            used += cost;
            prevTrail = trl;
        }
        level.push_back(std::move(cur));
        const size_t capacity = size_t(detail::interiorCapacity(tree.keyLength));
        for (;;) {
            const bool top = level.size() == 1;
            for (size_t i = 0; i < level.size(); ++i)
                level[i].offset = top ? rootPage : place();
            for (size_t i = 0; i < level.size(); ++i) {
                level[i].left = i == 0 ? kNoNode : level[i - 1].offset;
                level[i].right = i + 1 == level.size() ? kNoNode : level[i + 1].offset;
            }
            if (top) {
                level[0].attributes = static_cast<uint16_t>(level[0].attributes | detail::kNodeRoot);
                all.push_back(std::move(level[0]));
                return all;
            }
            std::vector<IndexNode> up;
            for (size_t i = 0; i < level.size(); i += capacity) {
                IndexNode p;
                p.attributes = 0;
                for (size_t j = i; j < std::min(level.size(), i + capacity); ++j) {
                    p.keys.push_back(level[j].keys.back());
                    p.recnos.push_back(level[j].recnos.back());
                    p.children.push_back(level[j].offset);
                }
                up.push_back(std::move(p));
            }
            for (IndexNode& n : level)
                all.push_back(std::move(n));
            level = std::move(up);
        }
    }

    static std::vector<IndexEntry> prepare(const TagInfo& tag, std::vector<IndexEntry> entries, const std::string& file) {
        for (const IndexEntry& e : entries)
            if (int(e.key.size()) != tag.keyLength)
                throw DbfError(DbfError::Kind::Invalid, file,
                               "a key of " + std::to_string(e.key.size()) + " bytes does not fit tag " + tag.name);
        std::sort(entries.begin(), entries.end(), entryLess);
        if (tag.candidate() || tag.unique()) {
            std::vector<IndexEntry> kept;
            for (IndexEntry& e : entries) {
                if (!kept.empty() && kept.back().key == e.key) {
                    if (tag.candidate())
                        throw DbfError(DbfError::Kind::Invalid, file,
                                       "tag " + tag.name + " cannot be built: records " + std::to_string(kept.back().recno)
                                           + " and " + std::to_string(e.recno) + " have the same key "
                                           + showKey(e.key));
                    continue;
                }
                kept.push_back(std::move(e));
            }
            entries = std::move(kept);
        }
        return entries;
    }
};

CompoundIndex::CompoundIndex() : d(std::make_unique<Impl>()) {}
CompoundIndex::~CompoundIndex() = default;

std::unique_ptr<CompoundIndex> CompoundIndex::open(const fs::path& path, bool writable) {
    std::unique_ptr<CompoundIndex> x(new CompoundIndex());
    Impl& d = *x->d;
    d.path = path;
    d.name = path.string();
    d.writable = writable;
    d.file = detail::PosixFile(path, writable ? O_RDWR : O_RDONLY);
    if (d.file.size() < kHeaderSize + kIndexPageSize)
        d.fail(DbfError::Kind::Damaged, "the file is too short to be an index file");
    char h[16];
    d.file.readExactAt(0, h, sizeof h, "the index header");
    if (le16(h + 12) != kDirectoryKeyLength)
        d.fail(DbfError::Kind::Damaged, "the header is not that of a compound index file");
    Impl::Guard guard(&d);
    d.load();
    return x;
}

void CompoundIndex::create(const fs::path& path, const std::vector<TagDefinition>& defs) {
    const std::string name = path.string();
    auto bad = [&](const std::string& what) { return DbfError(DbfError::Kind::Invalid, name, what); };
    std::set<std::string> names;
    for (const TagDefinition& t : defs) {
        const std::string n = upperAscii(t.name);
        if (n.empty() || n.size() > 10)
            throw bad("a tag name must have 1 to 10 characters (\"" + t.name + "\")");
        if (!names.insert(n).second)
            throw bad("the tag name " + n + " is given twice");
        if (t.keyLength < 1 || t.keyLength > 240)
            throw bad("tag " + n + " has an impossible key length " + std::to_string(t.keyLength));
        if (t.keyExpression.empty())
            throw bad("tag " + n + " has no key expression");
        if (t.keyExpression.size() + t.forExpression.size() > 510)
            throw bad("the expressions of tag " + n + " are longer than 510 characters");
        if (std::string("CNDIL").find(t.keyType) == std::string::npos)
            throw bad("tag " + n + " has a key type this program cannot index");
    }
    // header 0x000, directory root 0x400, then per tag its header (two pages) and its root.
    std::string image(kHeaderSize + kIndexPageSize, '\0');
    std::vector<IndexEntry> dirEntries;
    uint32_t at = kHeaderSize + kIndexPageSize;
    std::vector<std::string> tagPages;
    for (const TagDefinition& t : defs) {
        uint8_t options = kTagOptionBase;
        if (t.unique)
            options |= kUnique;
        if (t.candidate)
            options |= kCandidate;
        if (!t.forExpression.empty())
            options |= kHasFor;
        std::string h = headerRecord(at + kHeaderSize, t.keyLength, options, t.descending, t.keyExpression, t.forExpression);
        IndexNode root;
        root.offset = at + kHeaderSize;
        root.attributes = detail::kNodeRoot | detail::kNodeLeaf;
        std::string page(kIndexPageSize, '\0');
        detail::encodeNode(root, t.keyLength, padFor(t.keyType), page.data());
        std::string dirKey = upperAscii(t.name);
        dirKey.resize(kDirectoryKeyLength, ' ');
        dirEntries.push_back({dirKey, at});
        tagPages.push_back(h + page);
        at += kHeaderSize + kIndexPageSize;
    }
    std::sort(dirEntries.begin(), dirEntries.end(), entryLess);
    Impl scratch;
    scratch.name = name;
    const Tree dirTree{kHeaderSize, kDirectoryKeyLength, ' ', false, "the tag directory"};
    uint32_t next = at;
    auto nodes = scratch.buildNodes(dirTree, dirEntries, at, kHeaderSize, [&] {
        const uint32_t p = next;
        next += kIndexPageSize;
        return p;
    });
    std::string file = headerRecord(kHeaderSize, kDirectoryKeyLength, kFileOptions, false, "", "");
    file.resize(kHeaderSize + kIndexPageSize, '\0');
    for (const std::string& t : tagPages)
        file += t;
    file.resize(next, '\0');
    for (IndexNode& n : nodes)
        detail::encodeNode(n, kDirectoryKeyLength, ' ', file.data() + n.offset);

    detail::PosixFile out(path, O_RDWR | O_CREAT | O_EXCL);
    try {
        out.writeAt(0, file.data(), file.size());
        out.sync();
    } catch (...) {
        out.close();
        std::error_code ec;
        fs::remove(path, ec);
        throw;
    }
}

const fs::path& CompoundIndex::path() const { return d->path; }
std::string CompoundIndex::displayName() const { return d->path.filename().string(); }
bool CompoundIndex::writable() const { return d->writable; }
const std::vector<TagInfo>& CompoundIndex::tags() const { return d->tags; }

const TagInfo* CompoundIndex::tag(std::string_view name) const {
    const std::string wanted = upperAscii(std::string(name));
    for (const TagInfo& t : d->tags)
        if (t.name == wanted)
            return &t;
    return nullptr;
}

void CompoundIndex::setKeyType(std::string_view name, char type) {
    TagInfo* t = d->tagInfo(name);
    if (!t)
        d->fail(DbfError::Kind::Invalid, "the index has no tag " + std::string(name));
    if (t->keyType != type) {
        // Nodes decoded with the other pad byte would hold wrong keys.
        d->cache.clear();
        t->keyType = type;
    }
    d->keyTypes[t->name] = type;
}

bool CompoundIndex::lock(int timeoutMs) { return d->lock(timeoutMs); }
void CompoundIndex::unlock() { d->unlock(); }

void CompoundIndex::flush() {
    if (d->writable)
        d->file.sync();
}

void CompoundIndex::walk(std::string_view tag, bool backwards, const std::function<bool(const IndexEntry&)>& visit) {
    Impl::Guard guard(d.get());
    const Tree tree = d->treeOf(tag);
    IndexEntry e;
    d->walkTree(tree, backwards, [&](const std::string& key, uint32_t recno) {
        e.key = key;
        e.recno = recno;
        return visit(e);
    });
}

std::vector<IndexEntry> CompoundIndex::entries(std::string_view tag) {
    std::vector<IndexEntry> out;
    walk(tag, false, [&](const IndexEntry& e) {
        out.push_back(e);
        return true;
    });
    return out;
}

std::optional<IndexEntry> CompoundIndex::find(std::string_view tag, const std::string& key) {
    Impl::Guard guard(d.get());
    return d->firstWithKey(d->treeOf(tag), key);
}

std::optional<IndexEntry> CompoundIndex::seekAtLeast(std::string_view tag, const std::string& prefix) {
    Impl::Guard guard(d.get());
    return d->firstWithPrefix(d->treeOf(tag), prefix);
}

bool CompoundIndex::contains(std::string_view tag, const std::string& key, uint32_t recno) {
    Impl::Guard guard(d.get());
    const Tree tree = d->treeOf(tag);
    auto path = d->descendExact(tree, key, recno);
    auto e = d->entryAt(tree, path);
    return e && e->key == key && e->recno == recno;
}

void CompoundIndex::insert(std::string_view tag, const std::string& key, uint32_t recno) {
    d->requireWritable();
    Impl::Guard guard(d.get());
    d->insert(d->treeOf(tag), key, recno);
}

bool CompoundIndex::remove(std::string_view tag, const std::string& key, uint32_t recno) {
    d->requireWritable();
    Impl::Guard guard(d.get());
    return d->remove(d->treeOf(tag), key, recno);
}

void CompoundIndex::rebuildTag(std::string_view tagName, std::vector<IndexEntry> entries, uint32_t recordCount) {
    d->requireWritable();
    Impl::Guard guard(d.get());
    const TagInfo* info = tag(tagName);
    if (!info)
        d->fail(DbfError::Kind::Invalid, "the index has no tag " + std::string(tagName));
    const TagInfo t = *info;
    std::vector<IndexEntry> sorted = Impl::prepare(t, std::move(entries), d->name);
    const Tree tree = d->treeOf(tagName);
    for (const IndexEntry& e : sorted)
        recordCount = std::max(recordCount, e.recno);
    // The old tree's pages (all but the root, whose offset the tag header keeps) go to the
    // free list first, so the new tree is built on them. A tree too damaged to walk is left
    // where it is: its pages stay unreachable.
    std::vector<uint32_t> old;
    try {
        old = d->pagesOf(tree);
    } catch (const DbfError&) {
        old = {tree.root};
    }
    const uint16_t keepBits = [&] {
        try {
            return static_cast<uint16_t>(d->node(tree, tree.root).attributes & 0x04);
        } catch (const DbfError&) {
            return uint16_t(0);
        }
    }();
    for (size_t i = old.size(); i-- > 1;)
        d->release(old[i]);
    d->cache.clear();
    auto nodes = d->buildNodes(tree, sorted, recordCount, tree.root, [&] { return d->allocate(); });
    // The root last, so that until the new tree is whole the tag header leads to no half of it.
    for (IndexNode& n : nodes) {
        n.attributes = static_cast<uint16_t>(n.attributes | keepBits);
        if (n.offset != tree.root)
            d->write(tree, n);
    }
    for (IndexNode& n : nodes)
        if (n.offset == tree.root)
            d->write(tree, n);
}

void CompoundIndex::rebuildAll(const std::function<std::vector<IndexEntry>(const TagInfo&)>& entriesOf,
                               uint32_t recordCount) {
    d->requireWritable();
    Impl::Guard guard(d.get());
    const std::vector<TagInfo> tags = d->tags;
    // Everything is computed before the file is touched, so a refused candidate tag leaves it as it was.
    std::vector<std::vector<IndexEntry>> contents;
    for (const TagInfo& t : tags)
        contents.push_back(Impl::prepare(t, entriesOf(t), d->name));
    std::vector<std::string> oldHeaders;
    for (const TagInfo& t : tags) {
        std::string h(kHeaderSize, '\0');
        d->file.readExactAt(t.headerOffset, h.data(), kHeaderSize, "a tag header");
        oldHeaders.push_back(std::move(h));
    }

    std::string file = headerRecord(kHeaderSize, kDirectoryKeyLength, kFileOptions, false, "", "");
    {
        char h[kHeaderSize];
        d->file.readExactAt(0, h, kHeaderSize, "the index header");
        std::memcpy(file.data() + 12, h + 12, 4); // key length, options, signature as found
    }
    uint32_t next = kHeaderSize + kIndexPageSize;
    auto place = [&] {
        const uint32_t p = next;
        next += kIndexPageSize;
        return p;
    };
    std::vector<IndexEntry> dirEntries;
    std::vector<std::pair<uint32_t, std::string>> writes;
    for (size_t i = 0; i < tags.size(); ++i) {
        const TagInfo& t = tags[i];
        const uint32_t headerAt = next;
        next += kHeaderSize;
        const uint32_t rootAt = place();
        std::string h = oldHeaders[i];
        putLe32(h.data(), rootAt);
        std::memset(h.data() + 4, 0, 8);
        writes.emplace_back(headerAt, h);
        const Tree tree{rootAt, t.keyLength, padFor(t.keyType), t.unique(), t.name};
        uint32_t count = recordCount;
        for (const IndexEntry& e : contents[i])
            count = std::max(count, e.recno);
        for (IndexNode& n : d->buildNodes(tree, contents[i], count, rootAt, place)) {
            std::string page(kIndexPageSize, '\0');
            detail::encodeNode(n, t.keyLength, tree.pad, page.data());
            writes.emplace_back(n.offset, page);
        }
        std::string dirKey = t.name;
        dirKey.resize(kDirectoryKeyLength, ' ');
        dirEntries.push_back({dirKey, headerAt});
    }
    std::sort(dirEntries.begin(), dirEntries.end(), entryLess);
    const Tree dirTree{kHeaderSize, kDirectoryKeyLength, ' ', false, "the tag directory"};
    for (IndexNode& n : d->buildNodes(dirTree, dirEntries, next, kHeaderSize, place)) {
        std::string page(kIndexPageSize, '\0');
        detail::encodeNode(n, kDirectoryKeyLength, ' ', page.data());
        writes.emplace_back(n.offset, page);
    }
    file.resize(next, '\0');
    for (const auto& [at, bytes] : writes)
        std::memcpy(file.data() + at, bytes.data(), bytes.size());
    // The version goes on from the old file's, so other users drop what they cached.
    putBe32(file.data() + 8, d->version + 1);
    d->file.writeAt(0, file.data(), file.size());
    d->file.truncate(file.size());
    d->file.sync();
    d->changed = false;
    d->load();
}

std::optional<TagDifference> CompoundIndex::compare(std::string_view tagName, std::vector<IndexEntry> expected) {
    Impl::Guard guard(d.get());
    const TagInfo* info = tag(tagName);
    if (!info)
        return TagDifference{std::string(tagName), {}, 0, "the index file has no tag " + std::string(tagName)};
    const TagInfo t = *info;
    const Tree tree = d->treeOf(tagName);
    auto difference = [&](const std::string& key, uint32_t recno, const std::string& what) {
        return TagDifference{t.name, key, recno, "tag " + t.name + ": " + what};
    };
    // The tree's own structure: one level at a time, every level linked left to right, every
    // interior entry the last entry of its child, the root bit on the root alone.
    std::vector<IndexEntry> held;
    try {
        std::set<uint32_t> seen;
        std::vector<uint32_t> level{tree.root};
        std::vector<IndexEntry> bounds; // the parent's entry for each node of the level
        bool first = true;
        for (;;) {
            std::vector<uint32_t> next;
            std::vector<IndexEntry> nextBounds;
            bool leaves = false;
            for (size_t i = 0; i < level.size(); ++i) {
                const uint32_t p = level[i];
                if (!seen.insert(p).second)
                    return difference({}, 0, "the page at offset " + std::to_string(p) + " is reached twice");
                const IndexNode n = d->node(tree, p);
                if (n.root() != first)
                    return difference({}, 0, "the node at offset " + std::to_string(p) + " has a wrong root mark");
                if (i == 0)
                    leaves = n.leaf();
                if (n.leaf() != leaves)
                    return difference({}, 0, "the leaves are not all on one level");
                const uint32_t wantLeft = i == 0 ? kNoNode : level[i - 1];
                const uint32_t wantRight = i + 1 == level.size() ? kNoNode : level[i + 1];
                if (n.left != wantLeft || n.right != wantRight)
                    return difference({}, 0, "the node at offset " + std::to_string(p) + " is linked to the wrong neighbours");
                if (!n.leaf() && n.size() == 0)
                    return difference({}, 0, "an interior node is empty");
                if (!first && n.size() == 0)
                    return difference({}, 0, "a node below the root is empty");
                if (!first && (n.keys.back() != bounds[i].key || n.recnos.back() != bounds[i].recno))
                    return difference(n.keys.back(), n.recnos.back(),
                                      "the entry above the node at offset " + std::to_string(p)
                                          + " does not name its last key");
                for (size_t j = 0; j < n.size(); ++j) {
                    if (n.leaf()) {
                        held.push_back({n.keys[j], n.recnos[j]});
                    } else {
                        next.push_back(n.children[j]);
                        nextBounds.push_back({n.keys[j], n.recnos[j]});
                    }
                }
            }
            if (leaves)
                break;
            level = std::move(next);
            bounds = std::move(nextBounds);
            first = false;
        }
    } catch (const DbfError& e) {
        return difference({}, 0, std::string("the tree cannot be read (") + e.what() + ")");
    }
    for (size_t i = 1; i < held.size(); ++i)
        if (!entryLess(held[i - 1], held[i]))
            return difference(held[i].key, held[i].recno,
                              "record " + std::to_string(held[i].recno) + " under key " + showKey(held[i].key)
                                  + " is out of order");
    std::sort(expected.begin(), expected.end(), entryLess);
    if (t.unique()) {
        // Upkeep adds a key only when no record holds it yet and removes a record's key when
        // the record changes: each key held must be held once, by a record that has it.
        for (size_t i = 1; i < held.size(); ++i)
            if (held[i].key == held[i - 1].key)
                return difference(held[i].key, held[i].recno, "key " + showKey(held[i].key) + " is held twice");
        for (const IndexEntry& e : held)
            if (!std::binary_search(expected.begin(), expected.end(), e, entryLess))
                return difference(e.key, e.recno,
                                  "holds record " + std::to_string(e.recno) + " under key " + showKey(e.key)
                                      + ", which the record does not have");
        return std::nullopt;
    }
    const size_t n = std::min(held.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        if (held[i] == expected[i])
            continue;
        if (entryLess(held[i], expected[i]))
            return difference(held[i].key, held[i].recno,
                              "holds record " + std::to_string(held[i].recno) + " under key " + showKey(held[i].key)
                                  + ", which the record does not have");
        return difference(expected[i].key, expected[i].recno,
                          "record " + std::to_string(expected[i].recno) + " with key " + showKey(expected[i].key)
                              + " is missing");
    }
    if (held.size() > n)
        return difference(held[n].key, held[n].recno,
                          "holds record " + std::to_string(held[n].recno) + " under key " + showKey(held[n].key)
                              + ", which the record does not have");
    if (expected.size() > n)
        return difference(expected[n].key, expected[n].recno,
                          "record " + std::to_string(expected[n].recno) + " with key " + showKey(expected[n].key)
                              + " is missing");
    return std::nullopt;
}

} // namespace dbf
