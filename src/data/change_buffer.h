#pragma once
// A cursor's buffered changes: for every record edited but not committed, the bytes first read
// and the bytes as edited, with the memo texts that go to the memo file at commit; records
// appended while buffered have negative numbers (-1, -2, ...) in the order appended. The
// buffer belongs to one cursor: no other cursor, and no shared order, sees it.

#include "dbf/field.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace data {

struct PendingRecord {
    QByteArray original;
    QByteArray current;
    std::map<int, QByteArray> memos;         // field -> encoded text
    std::map<int, QByteArray> memoOriginals; // field -> text as first read, every memo field
    bool isNew = false;
    int64_t previous = 0; // for a new record: the record that was current before the append
};

class ChangeBuffer {
public:
    using Records = std::map<int64_t, PendingRecord>;

    bool empty() const { return records_.empty(); }
    bool has(int64_t r) const { return records_.count(r) != 0; }
    PendingRecord* find(int64_t r);
    const PendingRecord* find(int64_t r) const;
    PendingRecord& at(int64_t r) { return records_.at(r); }
    PendingRecord& add(int64_t r, PendingRecord p);
    void erase(int64_t r);
    const Records& records() const { return records_; }
    Records& records() { return records_; }
    std::vector<int64_t> numbers() const;

    // The number the next record appended while buffered gets.
    int64_t takeNewNumber() { return nextNew_--; }
    const std::vector<int64_t>& newRecords() const { return newRecords_; }
    void forgetNew(int64_t r);

    // Changes whenever a pending record's bytes may have changed, was added or went: what is
    // laid over the orders is worked out again then.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

    static bool changedSomething(const PendingRecord& p)
    {
        return p.isNew || !p.memos.empty() || p.current != p.original;
    }
    // The record to write: what the file holds now, with the fields this user changed.
    static QByteArray merged(const QByteArray& now, const PendingRecord& p, const dbf::FieldList& fields);
    // Names of the fields (and the deletion mark) that differ between two records' bytes.
    static QString describeChanges(const QByteArray& a, const QByteArray& b, const dbf::FieldList& fields);

private:
    Records records_;
    std::vector<int64_t> newRecords_; // negative, in the order appended
    int64_t nextNew_ = -1;
    uint64_t version_ = 0;
};

} // namespace data
