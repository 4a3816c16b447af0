#include "data/order_overlay.h"

#include "data/change_buffer.h"

#include <algorithm>

namespace data {

void OrderOverlay::lay(const OrderIndex& index, const ChangeBuffer& changes, KeySource& keys, uint32_t fileCount)
{
    index_ = &index;
    indexSeen_ = index.version();
    changesSeen_ = changes.version();
    overlaid_ = false;
    overlay_.clear();
    overlayAt_.clear();
    laid_.clear();
    laidPositive_.clear();
    laidNegative_.clear();
    if (changes.empty())
        return;
    std::string& arena = overlay_.arena();
    for (const auto& [r, p] : changes.records()) {
        const size_t at = arena.size();
        if (keys.appendKey(index.key(), r, p.current.constData(), arena))
            overlay_.addFromArena(r, at);
        else
            arena.resize(at);
    }
    const bool hidesIndexed = std::any_of(changes.records().begin(), changes.records().end(),
                                          [&index](const auto& rp) { return index.indexOf(rp.first) >= 0; });
    if (overlay_.size() == 0 && !hidesIndexed)
        return;
    overlay_.sort();
    const KeyList& sorted = index.sorted();
    const auto& over = overlay_.entries();
    laid_.reserve(sorted.size() + over.size());
    size_t i = 0, j = 0;
    while (i < sorted.size() || j < over.size()) {
        if (i < sorted.size() && changes.has(sorted.at(i).recno)) {
            ++i;
            continue;
        }
        const bool takeIndexed
            = j >= over.size() || (i < sorted.size() && overlay_.compare(over[j], sorted, sorted.at(i)) >= 0);
        if (takeIndexed)
            laid_.push_back(sorted.at(i++).recno);
        else
            laid_.push_back(over[j++].recno);
    }
    for (size_t k = 0; k < over.size(); ++k)
        overlayAt_[over[k].recno] = k;
    laidPositive_.assign(size_t(fileCount) + 1, -1);
    for (size_t k = 0; k < laid_.size(); ++k) {
        const int64_t r = laid_[k];
        if (r > 0 && size_t(r) < laidPositive_.size())
            laidPositive_[size_t(r)] = int32_t(k);
        else
            laidNegative_[r] = int32_t(k);
    }
    overlaid_ = true;
}

std::string_view OrderOverlay::keyAt(size_t i) const
{
    if (!overlaid_)
        return index_->keyAt(i);
    const int64_t r = laid_[i];
    if (auto it = overlayAt_.find(r); it != overlayAt_.end())
        return overlay_.key(overlay_.at(it->second));
    return *index_->keyOf(r);
}

size_t OrderOverlay::insertionPoint(std::string_view key, int64_t r) const
{
    const int64_t at = KeyList::sequenceOf(r);
    size_t lo = 0, hi = size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        int c = KeyList::compareBytes(keyAt(mid), key);
        if (descending_)
            c = -c;
        if (c == 0) {
            const int64_t x = KeyList::sequenceOf(recnoAt(mid));
            c = (x > at) - (x < at);
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace data
