#pragma once
// One order as one cursor walks it: the table's shared index over the committed records, with
// that cursor's own pending records laid over it. A pending record stands in the sequence by
// its key as edited (or not at all, when the order leaves it out now), never by the key the
// index still holds for it; records appended while buffered take their places by key like the
// others, ties going after the file's records in the order appended.
//
// While the cursor has no pending record the sequence is the index itself and nothing is
// copied; once it has, the merged sequence of record numbers is kept until the index or the
// pending records change (their versions say when).

#include "data/order_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace data {

class ChangeBuffer;

class OrderOverlay {
public:
    explicit OrderOverlay(bool descending) : overlay_(descending), descending_(descending) {}

    // Whether the sequence was laid over this version of the index and of the pending records.
    bool current(const OrderIndex& index, uint64_t changesVersion) const
    {
        return indexSeen_ == index.version() && changesSeen_ == changesVersion;
    }
    // Lays the pending records of `changes` over `index` (built and merged), their keys worked
    // out by `keys`; `fileCount` is the number of records in the file. A key that cannot be
    // worked out throws, and the sequence is then the index's until either changes again.
    void lay(const OrderIndex& index, const ChangeBuffer& changes, KeySource& keys, uint32_t fileCount);

    // The sequence as last laid.
    size_t size() const { return overlaid_ ? laid_.size() : index_->size(); }
    int64_t recnoAt(size_t i) const { return overlaid_ ? laid_[i] : index_->recnoAt(i); }
    // Position of record r in the sequence; -1 when the order leaves it out.
    int64_t indexOf(int64_t r) const
    {
        if (!overlaid_)
            return index_->indexOf(r);
        if (r > 0 && size_t(r) < laidPositive_.size())
            return laidPositive_[size_t(r)];
        auto it = laidNegative_.find(r);
        return it == laidNegative_.end() ? -1 : it->second;
    }
    // The key bytes of the record at position i.
    std::string_view keyAt(size_t i) const;
    // The first position whose entry follows record r with `key` (r's key, as the order would
    // have it): where a walk forwards from a record the order leaves out goes on.
    size_t insertionPoint(std::string_view key, int64_t r) const;

private:
    const OrderIndex* index_ = nullptr;
    uint64_t indexSeen_ = 0, changesSeen_ = 0;
    bool overlaid_ = false; // whether `laid_` is the sequence, not the index
    KeyList overlay_;       // the pending records' keys
    std::unordered_map<int64_t, size_t> overlayAt_; // recno -> entry of overlay_
    std::vector<int64_t> laid_;
    std::vector<int32_t> laidPositive_;
    std::unordered_map<int64_t, int32_t> laidNegative_;
    bool descending_;
};

} // namespace data
