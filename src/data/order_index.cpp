/*
 * Keeps a table's records sorted by key and current as records are committed. A build reads the
 * records through a KeySource, sorts their keys and fills positions_, the way back from record
 * number to place. Later changes put new keys in tail_ and blank out old ones in sorted_, so merge
 * has to run before the sequence or the positions are used again. Unique orders take no tail: a
 * change that could alter which record stands for a key drops the whole index, and built() is then
 * false until the next build.
 */
#include "data/order_index.h"

#include "data/key_sort.h"

#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace data {

namespace {

// Loads up to eight bytes as a big-endian integer, so that < on two heads agrees with memcmp on
// the bytes: "AB" becomes 0x4142000000000000. A short key shares its head with the same key
// followed by zero bytes, so callers still compare sizes.
uint64_t headOf(const char* p, size_t n)
{
    unsigned char b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(b, p, std::min<size_t>(n, 8));
    uint64_t v;
    std::memcpy(&v, b, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

} // namespace

// ------------------------------------------------------------------------------- KeyList

void KeyList::clear()
{
    entries_.clear();
    arena_.clear();
}

void KeyList::reserve(size_t entries, size_t bytes)
{
    entries_.reserve(entries);
    arena_.reserve(bytes);
}

void KeyList::add(int64_t recno, std::string_view key)
{
    const size_t at = arena_.size();
    arena_.append(key);
    addFromArena(recno, at);
}

void KeyList::addFromArena(int64_t recno, size_t offset)
{
    // The key is whatever lies between offset and the arena's end, so this must run before
    // anything else is appended.
    const size_t size = arena_.size() - offset;
    entries_.push_back(Entry{headOf(arena_.data() + offset, size), uint32_t(offset), uint32_t(size), recno});
}

int KeyList::compareKeys(const Entry& a, const KeyList& bList, const Entry& b) const
{
    int c;
    if (a.head != b.head) {
        c = a.head < b.head ? -1 : 1;
    } else {
        const size_t n = std::min(a.size, b.size);
        // With equal heads only the bytes from the ninth on are left to compare. If n is 8 or
        // less, the shorter key begins the longer one and the sizes decide: "AB" (2) comes before
        // "AB" and a zero byte (3).
        c = n > 8 ? std::memcmp(arena_.data() + a.offset + 8, bList.arena_.data() + b.offset + 8, n - 8) : 0;
        if (c == 0)
            c = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    }
    return descending_ ? -c : c;
}

int KeyList::compareBytes(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    // An empty view may carry a null pointer, which memcmp must not be given even for zero bytes.
    if (const int c = n ? std::memcmp(a.data(), b.data(), n) : 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int KeyList::compare(const Entry& a, const KeyList& bList, const Entry& b) const
{
    if (const int c = compareKeys(a, bList, b))
        return c;
    // Ties go by sequence and, unlike the keys, are not reversed in a descending order.
    const int64_t x = sequenceOf(a.recno), y = sequenceOf(b.recno);
    return (x > y) - (x < y);
}

void KeyList::sort()
{
    const char* arena = arena_.data();
    const bool desc = descending_;
    auto less = [arena, desc](const Entry& a, const Entry& b) {
        int c;
        if (a.head != b.head) {
            c = a.head < b.head ? -1 : 1;
        } else {
            const size_t n = std::min(a.size, b.size);
            c = n > 8 ? std::memcmp(arena + a.offset + 8, arena + b.offset + 8, n - 8) : 0;
            if (c == 0)
                c = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        }
        if (c != 0)
            return desc ? c > 0 : c < 0;
        return sequenceOf(a.recno) < sequenceOf(b.recno);
    };
    // A build adds records in their own order, which is the order equal keys keep: the stable
    // sort then needs no record numbers. Changes gathered out of order take the comparison.
    const bool inSequence = std::is_sorted(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return sequenceOf(a.recno) < sequenceOf(b.recno);
    });
    if (inSequence)
        keysort::sortStable(entries_, arena, desc);
    else
        std::sort(entries_.begin(), entries_.end(), less);
}

// ---------------------------------------------------------------------------- OrderIndex

OrderIndex::OrderIndex(OrderKey key)
    : key_(std::move(key)), sorted_(key_.def().descending), tail_(key_.def().descending)
{
}

std::shared_ptr<OrderIndex> OrderIndex::shared(const QString& tablePath, OrderKey key)
{
    if (!key.readsOnlyTheRecord())
        return std::make_shared<OrderIndex>(std::move(key));
    const QFileInfo info(tablePath);
    QString file = info.canonicalFilePath();
    if (file.isEmpty())
        file = info.absoluteFilePath();
    const OrderDef& def = key.def();
    // Everything that shapes the sequence goes into the name. Only outer blanks are trimmed, so
    // two spellings of one key, such as NAME and name, get an index each.
    const QString name = file + QLatin1Char('\n') + def.key.trimmed() + QLatin1Char('\n') + def.forCondition.trimmed()
                         + (def.descending ? QStringLiteral("\nD") : QStringLiteral("\nA"))
                         + (def.unique ? QStringLiteral("U") : QString());
    // Weak pointers let an index die with its last holder. Expired entries are swept before the
    // search, so one that is found can be locked.
    static std::map<QString, std::weak_ptr<OrderIndex>> alive;
    for (auto it = alive.begin(); it != alive.end();)
        it = it->second.expired() ? alive.erase(it) : std::next(it);
    if (auto found = alive.find(name); found != alive.end())
        return found->second.lock();
    auto made = std::make_shared<OrderIndex>(std::move(key));
    alive.emplace(name, made);
    return made;
}

void OrderIndex::reset()
{
    built_ = false;
    coverage_ = 0;
    sorted_.clear();
    tombstones_ = 0;
    positions_.clear();
    tail_.clear();
    tailIndex_.clear();
    key_.forgetType();
    ++version_;
}

void OrderIndex::build(KeySource& source, uint32_t count)
{
    reset();
    try {
        sorted_.reserve(count, size_t(count) * 16);
        std::string& arena = sorted_.arena();
        bool sized = false;
        for (uint32_t r = 1; r <= count; ++r) {
            const char* bytes = source.committedRecord(r);
            const size_t at = arena.size();
            if (source.appendKey(key_, r, bytes, arena)) {
                sorted_.addFromArena(r, at);
                if (!sized) {
                    // Keys mostly have their fields' width: room for all of them at once saves
                    // copying the arena as it grows.
                    sized = true;
                    // The added byte per key is slack. With count 1000 and a first key of 20 bytes
                    // from record 1, room is 21 * 1000 = 21000; if that exceeds the capacity,
                    // 21000 + 2625 = 23625 bytes are reserved.
                    const size_t room = (arena.size() - at + 1) * size_t(count - r + 1) + at;
                    if (room > arena.capacity())
                        arena.reserve(room + room / 8);
                }
            } else {
                arena.resize(at);
            }
        }
    } catch (...) {
        reset();
        throw;
    }
    sorted_.sort();
    if (key_.def().unique)
        keepLowestOfEachKey();
    positions_.assign(size_t(count) + 1, -1);
    for (size_t i = 0; i < sorted_.size(); ++i)
        positions_[size_t(sorted_.at(i).recno)] = int32_t(i);
    coverage_ = count;
    built_ = true;
    ++version_;
}

void OrderIndex::keepLowestOfEachKey()
{
    // The sort keeps equal keys in record order, so the first of each run is the lowest.
    auto& entries = sorted_.entries();
    size_t kept = 0;
    // Compacts in place, as kept never passes i. Entries A1 A4 B2 (key, then record) become A1 B2.
    for (size_t i = 0; i < entries.size(); ++i)
        if (kept == 0 || sorted_.compareKeys(entries[i], sorted_, entries[kept - 1]) != 0)
            entries[kept++] = entries[i];
    entries.resize(kept);
}

int64_t OrderIndex::holderOf(std::string_view key) const
{
    const auto& entries = sorted_.entries();
    const bool desc = sorted_.descending();
    // The search follows the direction of the sort, as lower_bound needs. Looking in sorted_ alone
    // is enough, since a unique order never puts anything in its tail.
    const auto at = std::lower_bound(entries.begin(), entries.end(), key, [&](const KeyList::Entry& e, std::string_view k) {
        const int c = KeyList::compareBytes(sorted_.key(e), k);
        return desc ? c > 0 : c < 0;
    });
    return at != entries.end() && sorted_.key(*at) == key ? at->recno : 0;
}

void OrderIndex::absorb(KeySource& source, uint32_t upTo)
{
    if (!built_ || upTo <= coverage_)
        return;
    if (key_.def().unique) {
        // Which record stands for a key may pass to another: the next walk builds anew.
        reset();
        return;
    }
    for (uint32_t r = coverage_ + 1; r <= upTo; ++r) {
        const char* bytes = source.committedRecord(r);
        scratch_.clear();
        coverage_ = r; // a record left out is still covered
        if (source.appendKey(key_, r, bytes, scratch_))
            addToTail(r, scratch_);
    }
    ++version_;
}

void OrderIndex::update(KeySource& source, int64_t r, const char* bytes)
{
    if (!built_ || r <= 0)
        return;
    if (key_.def().unique) {
        if (uint32_t(r) > coverage_ + 1) {
            reset(); // records appended by others in between are not in yet
            return;
        }
        std::string key;
        const bool in = source.appendKey(key_, r, bytes, key);
        const std::optional<std::string_view> old = keyOf(r);
        if (old) {
            // The record stood for its key: unless the key stays, another record may now.
            if (in && *old == key)
                return;
            reset();
            return;
        }
        // A record that stands for no key changes nothing unless it now takes a key that no
        // lower record holds.
        const int64_t holder = in ? holderOf(key) : 0;
        // Say record 3 holds key A. If record 5 takes A, 3 is lower and still stands for it, so
        // nothing moves; if record 2 takes A, the holder changes and the index is dropped. A
        // holder of 0 means a new key, which also needs a rebuild.
        if (!in || (holder > 0 && holder < r)) {
            // Coverage can grow past the end of positions_ here; indexOf answers -1 beyond that
            // end, which fits a record that stands for no key.
            coverage_ = std::max(coverage_, uint32_t(r));
            return;
        }
        reset();
        return;
    }
    // Coverage must stay unbroken from 1. With coverage 10 and r 13, records 11 and 12 are read
    // from the source first, and 13 then goes in with the bytes given.
    if (uint32_t(r) > coverage_ + 1)
        absorb(source, uint32_t(r) - 1);
    std::string key;
    const bool in = source.appendKey(key_, r, bytes, key);
    if (uint32_t(r) > coverage_) {
        coverage_ = uint32_t(r);
        if (in)
            addToTail(r, key);
        ++version_;
        return;
    }
    const std::optional<std::string_view> old = keyOf(r);
    if (in && old && *old == key)
        return;
    if (!in && !old)
        return;
    // The old entry goes first: addToTail overwrites tailIndex_[r], so an earlier tail entry for r
    // would lose its index and be merged in as a second copy.
    remove(r);
    if (in)
        addToTail(r, key);
    ++version_;
}

void OrderIndex::addToTail(int64_t r, std::string_view key)
{
    tailIndex_[r] = tail_.size();
    tail_.add(r, key);
}

void OrderIndex::remove(int64_t r)
{
    if (auto t = tailIndex_.find(r); t != tailIndex_.end()) {
        // The tail's arena keeps the bytes until the next merge.
        const size_t i = t->second;
        tailIndex_.erase(t);
        auto& entries = tail_.entries();
        if (i + 1 != entries.size()) {
            entries[i] = entries.back();
            tailIndex_[entries[i].recno] = i;
        }
        entries.pop_back();
        return;
    }
    if (size_t(r) < positions_.size() && positions_[size_t(r)] >= 0) {
        // The entry keeps its key and slot so that the others' positions hold until the merge;
        // recno 0 marks it for skipping.
        sorted_.at(size_t(positions_[size_t(r)])).recno = 0;
        positions_[size_t(r)] = -1;
        ++tombstones_;
    }
}

void OrderIndex::merge()
{
    if (!dirty())
        return;
    // Sorting moves the tail's entries and makes tailIndex_ stale, so keyOf and remove cannot be
    // used until both are cleared below.
    tail_.sort();
    KeyList out(sorted_.descending());
    out.reserve(sorted_.size() - tombstones_ + tail_.size(), sorted_.arena().size() + tail_.arena().size());
    size_t i = 0, j = 0;
    const auto& tails = tail_.entries();
    while (i < sorted_.size() || j < tails.size()) {
        if (i < sorted_.size() && sorted_.at(i).recno == 0) {
            ++i;
            continue;
        }
        // Equal keys fall into record order: with records 3 and 9 in sorted_ and 5 in the tail
        // under one key, the result is 3, 5, 9.
        const bool takeSorted = j >= tails.size()
                                || (i < sorted_.size() && tail_.compare(tails[j], sorted_, sorted_.at(i)) >= 0);
        if (takeSorted) {
            out.add(sorted_.at(i).recno, sorted_.key(sorted_.at(i)));
            ++i;
        } else {
            out.add(tails[j].recno, tail_.key(tails[j]));
            ++j;
        }
    }
    sorted_ = std::move(out);
    tail_.clear();
    tailIndex_.clear();
    tombstones_ = 0;
    positions_.assign(size_t(coverage_) + 1, -1);
    for (size_t k = 0; k < sorted_.size(); ++k)
        positions_[size_t(sorted_.at(k).recno)] = int32_t(k);
}

int64_t OrderIndex::indexOf(int64_t r) const
{
    if (r <= 0 || size_t(r) >= positions_.size())
        return -1;
    return positions_[size_t(r)];
}

std::optional<std::string_view> OrderIndex::keyOf(int64_t r) const
{
    // The tail is asked first: a record changed since the last merge has its live key there and no
    // position. The view returned lasts only until the arena behind it changes.
    if (auto t = tailIndex_.find(r); t != tailIndex_.end())
        return tail_.key(tail_.at(t->second));
    const int64_t i = indexOf(r);
    if (i < 0)
        return std::nullopt;
    return sorted_.key(sorted_.at(size_t(i)));
}

} // namespace data
