#include "data/key_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace data::keysort {

namespace {

using Entry = KeyList::Entry;

// Eight key bytes from `depth` on and how the key goes on past them: 0..8 bytes of it end
// within the word (fewer first, as a key comes before every longer key it begins), 9 it
// continues. A descending order inverts both, so that one ascending sort serves.
struct Item {
    uint64_t word;
    uint32_t rest;
    uint32_t at; // the entry's place in the run being sorted
};

constexpr uint32_t kContinues = 9;

// Runs shorter than this are sorted by comparison: a radix pass has a fixed cost of its own.
constexpr size_t kRadixFrom = 256;

struct Sorter {
    Entry* entries;
    const char* arena;
    bool descending;
    std::vector<Item> items, spare;
    std::vector<Entry> moved;

    Item itemOf(const Entry& e, size_t depth, uint32_t at) const
    {
        const size_t left = e.size > depth ? e.size - depth : 0;
        unsigned char b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(b, arena + e.offset + depth, std::min<size_t>(left, 8));
        uint64_t w;
        std::memcpy(&w, b, 8);
        if constexpr (std::endian::native == std::endian::little)
            w = __builtin_bswap64(w);
        uint32_t rest = left > 8 ? kContinues : uint32_t(left);
        if (descending) {
            w = ~w;
            rest = kContinues - rest;
        }
        return Item{w, rest, at};
    }

    bool continues(const Item& i) const { return i.rest == (descending ? 0 : kContinues); }

    static bool sameKeyPart(const Item& a, const Item& b) { return a.word == b.word && a.rest == b.rest; }

    // Stable least-significant-first radix sort of items[0, n) on (word, rest), skipping every
    // byte that is the same throughout.
    static void radix(Item* items, Item* spare, size_t n)
    {
        uint64_t all = ~uint64_t(0), any = 0;
        uint32_t restAll = ~0u, restAny = 0;
        for (size_t i = 0; i < n; ++i) {
            all &= items[i].word;
            any |= items[i].word;
            restAll &= items[i].rest;
            restAny |= items[i].rest;
        }
        Item* from = items;
        Item* to = spare;
        auto pass = [&](auto digit) {
            std::array<size_t, 256> count{};
            for (size_t i = 0; i < n; ++i)
                ++count[digit(from[i])];
            size_t sum = 0;
            for (size_t& c : count) {
                const size_t here = c;
                c = sum;
                sum += here;
            }
            for (size_t i = 0; i < n; ++i)
                to[count[digit(from[i])]++] = from[i];
            std::swap(from, to);
        };
        if (restAll != restAny)
            pass([](const Item& i) { return size_t(i.rest); });
        for (int shift = 0; shift < 64; shift += 8) {
            if (((all >> shift) & 0xFF) == ((any >> shift) & 0xFF))
                continue;
            pass([shift](const Item& i) { return size_t((i.word >> shift) & 0xFF); });
        }
        if (from != items)
            std::copy(from, from + n, items);
    }

    // Whether a's key comes before b's, both equal in their first `depth` bytes.
    bool before(const Entry& a, const Entry& b, size_t depth) const
    {
        const size_t n = std::min(a.size, b.size);
        int c = n > depth ? std::memcmp(arena + a.offset + depth, arena + b.offset + depth, n - depth) : 0;
        if (c == 0)
            c = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        return descending ? c > 0 : c < 0;
    }

    // A short run is sorted on the rest of its keys at once: going on eight bytes at a time
    // would read every key of a group of equal ones again for each eight bytes.
    void sortShortRun(size_t lo, size_t n, size_t depth)
    {
        Entry* run = entries + lo;
        if (n <= 24) {
            for (size_t i = 1; i < n; ++i) {
                const Entry e = run[i];
                size_t j = i;
                for (; j > 0 && before(e, run[j - 1], depth); --j)
                    run[j] = run[j - 1];
                run[j] = e;
            }
            return;
        }
        std::stable_sort(run, run + n, [this, depth](const Entry& a, const Entry& b) { return before(a, b, depth); });
    }

    // Sorts entries[lo, lo + n), all equal in their first `depth` bytes.
    void sortRun(size_t lo, size_t n, size_t depth)
    {
        if (n < kRadixFrom) {
            sortShortRun(lo, n, depth);
            return;
        }
        Item* its = items.data() + lo;
        for (size_t i = 0; i < n; ++i)
            its[i] = itemOf(entries[lo + i], depth, uint32_t(i));
        radix(its, spare.data() + lo, n);
        Entry* run = entries + lo;
        Entry* out = moved.data() + lo;
        bool inPlace = true;
        for (size_t i = 0; i < n; ++i) {
            out[i] = run[its[i].at];
            inPlace = inPlace && its[i].at == i;
        }
        if (!inPlace)
            std::copy(out, out + n, run);
        // Keys still equal after these bytes: on to their next eight. The items of a group are
        // not needed once its end is known, so the group's own sort may reuse them.
        for (size_t g = 0; g < n;) {
            size_t end = g + 1;
            while (end < n && sameKeyPart(its[end], its[g]))
                ++end;
            const bool more = continues(its[g]);
            if (more && end - g > 1)
                sortRun(lo + g, end - g, depth + 8);
            g = end;
        }
    }
};

} // namespace

void sortStable(std::vector<Entry>& entries, const char* arena, bool descending)
{
    if (entries.size() < 2)
        return;
    Sorter s{entries.data(), arena, descending, {}, {}, {}};
    s.items.resize(entries.size());
    s.spare.resize(entries.size());
    s.moved.resize(entries.size());
    s.sortRun(0, entries.size(), 0);
}

} // namespace data::keysort
