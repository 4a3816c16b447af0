// The eight-bytes-at-a-time sort against a plain stable sort of the same keys with memcmp: keys
// that share long beginnings, that begin one another, that hold zero and 0xFF bytes, empty keys
// and many equal ones, on runs below and above the size where the radix passes take over.

#include "data/key_sort.h"
#include "data/order_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string awkwardKey(std::mt19937& rng)
{
    static const std::string beginnings[] = {"", "TOWNSHIP ", "20240117", "COUNTY ROAD 1", std::string("AB\0", 3),
                                             std::string(20, 'X'), std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9)};
    std::string k = beginnings[rng() % std::size(beginnings)];
    const int more = int(rng() % 12);
    for (int i = 0; i < more; ++i) {
        switch (rng() % 4) {
        case 0: k += '\0'; break;
        case 1: k += '\xFF'; break;
        default: k += char('A' + rng() % 3); break; // few letters: many keys equal or nearly
        }
    }
    return k;
}

struct Case {
    size_t count;
    bool descending;
};

class KeySort : public ::testing::TestWithParam<Case> {};

TEST_P(KeySort, SortsAsAStableMemcmpSortDoes)
{
    const Case c = GetParam();
    std::mt19937 rng(unsigned(c.count * 2 + c.descending));
    data::KeyList list(c.descending);
    for (size_t i = 0; i < c.count; ++i)
        list.add(int64_t(i + 1), awkwardKey(rng));

    std::vector<data::KeyList::Entry> expected = list.entries();
    std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
        const int cmp = data::KeyList::compareBytes(list.key(a), list.key(b));
        return c.descending ? cmp > 0 : cmp < 0;
    });

    data::keysort::sortStable(list.entries(), list.arena().data(), c.descending);
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list.at(i).recno, expected[i].recno) << "at " << i << " of " << c.count;
}

INSTANTIATE_TEST_SUITE_P(RunSizes, KeySort,
                         ::testing::Values(Case{0, false}, Case{1, false}, Case{2, true}, Case{255, false},
                                           Case{256, true}, Case{257, false}, Case{5000, false}, Case{5000, true},
                                           Case{40000, false}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::to_string(i.param.count) + (i.param.descending ? "Descending" : "Ascending");
                         });

// Records gathered out of their own order (changes since the last build) keep equal keys in
// record order too, whichever way the list sorts them.
TEST(KeySortOfChanges, EqualKeysOfChangesComeInRecordOrder)
{
    for (const bool descending : {false, true}) {
        data::KeyList list(descending);
        const int64_t recnos[] = {9, 3, 8, 1, 6};
        for (const int64_t r : recnos)
            list.add(r, r % 2 ? "SAME" : "OTHER");
        list.add(4, "SAME");
        list.sort();
        std::vector<int64_t> got;
        for (size_t i = 0; i < list.size(); ++i)
            got.push_back(list.at(i).recno);
        const std::vector<int64_t> expected = descending ? std::vector<int64_t>{1, 3, 4, 9, 6, 8}
                                                         : std::vector<int64_t>{6, 8, 1, 3, 4, 9};
        EXPECT_EQ(got, expected) << (descending ? "descending" : "ascending");
    }
}

} // namespace
