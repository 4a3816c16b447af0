#pragma once
// The state of an open table behind data::Cursor, shared by the files that make the cursor:
// cursor.cpp (records, flags, orders, the view, navigation and the public calls) and
// cursor_commit.cpp (writing: the locks, the check against what others wrote, the records and
// memos written, the renumbering of new records). Private to src/data: nothing else includes it.

#include "data/change_buffer.h"
#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/order_index.h"
#include "data/order_key.h"
#include "data/order_overlay.h"
#include "dbf/table_file.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace data {

namespace cursor_internal {

using Kind = DataError::Kind;
constexpr int8_t kUnknown = -1;

[[noreturn]] inline void fail(Kind kind, const QString& message)
{
    throw DataError(kind, message.toStdString());
}

// A yes/no/unknown flag per record number; new buffered records have negative numbers.
class RecordFlags {
public:
    int8_t get(int64_t r) const
    {
        const std::vector<int8_t>& v = r > 0 ? pos_ : neg_;
        const size_t i = size_t(r > 0 ? r : -r);
        return i < v.size() ? v[i] : kUnknown;
    }
    void set(int64_t r, int8_t value)
    {
        std::vector<int8_t>& v = r > 0 ? pos_ : neg_;
        const size_t i = size_t(r > 0 ? r : -r);
        if (i >= v.size())
            v.resize(std::max(i + 1, v.size() * 2), kUnknown);
        v[i] = value;
    }
    void reserve(int64_t count)
    {
        if (size_t(count + 1) > pos_.size())
            pos_.resize(size_t(count + 1), kUnknown);
    }
    void clear()
    {
        pos_.clear();
        neg_.clear();
    }

private:
    std::vector<int8_t> pos_, neg_;
};

// One order of the cursor: its key, the table's shared index, and this cursor's pending
// records laid over that index.
struct Order {
    OrderDef def;
    std::optional<OrderKey> key;       // parsed when the order is first chosen
    std::shared_ptr<OrderIndex> index; // taken when the order is first walked or sought
    OrderOverlay overlay;

    explicit Order(OrderDef d) : def(std::move(d)), overlay(def.descending) {}
};

} // namespace cursor_internal

struct Cursor::Impl : KeySource {
    using Order = cursor_internal::Order;
    using RecordFlags = cursor_internal::RecordFlags;

    Cursor* self = nullptr;
    QString alias;
    QString pathText;
    QString table;
    std::unique_ptr<dbf::TableFile> file;
    dbf::FieldList fields;
    QHash<QString, int> byName;
    const dbf::CodePage* cp = nullptr;
    int recordLength = 0;
    Workspace* workspace = nullptr;
    Globals* globals = nullptr;

    uint32_t fileCount = 0;

    // buffering
    Buffering buffering = Buffering::None;
    ChangeBuffer changes;
    // What the table's index could not take of the records written (the records themselves
    // were written), until the writer's caller asks for it.
    QStringList writeNotices;

    // position
    bool topPending = false; // goTop() asked for, the first record not yet found
    int64_t cur = 0; // 0 when there is no current record
    bool bof = true, eof = true;
    QByteArray curBytes;
    QByteArray blank;

    // evaluation over a record other than the current one
    bool probing = false;
    const char* probeBytes = nullptr;
    int64_t probeRecno = 0;
    const char* scratchView = nullptr;
    int64_t scratchRecno = 0;

    // orders
    std::vector<Order> orders;
    int active = -1;

    // filter and deletion
    std::function<bool(Cursor&)> filter;
    QString filterText;
    bool hideDeleted = true;
    RecordFlags deletedFlags;
    RecordFlags filterFlags;
    bool flagsComplete = false;

    // the view: record numbers in order that pass the filter and the deletion test
    bool viewValid = false;
    bool viewStarted = false;
    int64_t viewScanned = 0;
    std::vector<int64_t> view;
    std::vector<int32_t> viewPositive;
    std::unordered_map<int64_t, int32_t> viewNegative;

    // Records whose filter or key needed a number another program stored as an overflow
    // marker: a scan leaves them out and goes on, and the first message is kept for the screen.
    QString valueProblem;
    std::set<int64_t> valueProblemRecords;

    // ---------------------------------------------------------------- records

    // The bytes of record r: the buffer's for pending records, the file's otherwise (kept in
    // the read-ahead until the next read).
    const char* bytesOf(int64_t r)
    {
        if (const PendingRecord* p = changes.find(r))
            return p->current.constData();
        return fileBytes(r);
    }

    // The file's bytes of record r where the table's read-ahead holds them: no copy, valid
    // until the next read of the file (scratchRecno says which record they are).
    const char* fileBytes(int64_t r)
    {
        if (scratchRecno != r) {
            scratchRecno = 0;
            scratchView = file->recordView(uint32_t(r));
            scratchRecno = r;
        }
        return scratchView;
    }

    // A copy of the file's bytes of record r. The read may move what the read-ahead holds,
    // so the record fileBytes() last gave is read again when next asked for.
    void copyRecord(int64_t r, char* out)
    {
        scratchRecno = 0;
        file->readRecord(uint32_t(r), out);
    }

    QByteArray freshBytes(int64_t r);

    struct Probe {
        Impl* d;
        bool wasProbing;
        const char* oldBytes;
        int64_t oldRecno;
        Probe(Impl* impl, int64_t r, const char* bytes)
            : d(impl), wasProbing(impl->probing), oldBytes(impl->probeBytes), oldRecno(impl->probeRecno)
        {
            d->probing = true;
            d->probeBytes = bytes;
            d->probeRecno = r;
        }
        ~Probe()
        {
            d->probing = wasProbing;
            d->probeBytes = oldBytes;
            d->probeRecno = oldRecno;
        }
    };

    EvalContext context() const
    {
        EvalContext c;
        c.cursor = self;
        c.workspace = workspace;
        c.globals = globals;
        c.exact = false;
        return c;
    }

    void noteValueProblem(int64_t r, const DataError& e);
    bool evalFilter(int64_t r, const char* bytes);

    // ---------------------------------------------------------------- keys (KeySource)

    const char* committedRecord(uint32_t r) override;
    bool appendKey(const OrderKey& key, int64_t r, const char* bytes, std::string& out) override;

    // Throws DataError(NoValue) for a key that needs a number the record does not hold.
    void appendKeyIgnoringCondition(const OrderKey& key, int64_t r, const char* bytes, std::string& out)
    {
        if (key.appendDirect(out, bytes))
            return;
        Probe probe(this, r, bytes);
        const Value v = key.expression()->evaluate(context());
        key.checkType(v);
        key.appendValue(out, v);
    }

    // ---------------------------------------------------------------- visibility

    void computeFlags(int64_t r, const char* bytes)
    {
        deletedFlags.set(r, bytes[0] == '*' ? 1 : 0);
        if (filter)
            filterFlags.set(r, evalFilter(r, bytes) ? 1 : 0);
    }

    bool visible(int64_t r);
    // Reads every record whose flags are not known yet, in file order.
    void fillFlags();
    void invalidateFlags();

    // ---------------------------------------------------------------- orders

    Order& order(int i) { return orders[size_t(i)]; }

    // Parses the order's key when it is first chosen: a key that does not parse is refused then.
    void prepareKey(Order& o)
    {
        if (!o.key)
            o.key.emplace(o.def, fields, *cp);
    }

    OrderIndex& indexOf(Order& o);
    void layOver(Order& o);

    void ensureSequence()
    {
        if (active < 0)
            return;
        Order& o = order(active);
        indexOf(o);
        layOver(o);
    }

    // The active order's sequence (or the natural order's: the file's records, then the new
    // ones in the order appended).
    int64_t sequenceSize();
    int64_t sequenceAt(int64_t i);
    int64_t sequenceIndexOf(int64_t r);

    // The key bytes of the record at sequence position i of the active order.
    std::string_view sequenceKey(int64_t i)
    {
        return order(active).overlay.keyAt(size_t(i));
    }

    int64_t insertionPoint(int64_t r);

    void recordChanged(int64_t r, const char* bytes);
    void recordAdded(int64_t r, const char* bytes);
    void recordDropped(int64_t r);
    void absorb(uint32_t upTo);
    bool syncCount();

    // ---------------------------------------------------------------- view

    // The view is read only as far as asked (a list shows its first rows before the rest are
    // looked at): `view` holds its first records and `viewScanned` the order's positions looked
    // at; once read to the end it is valid.
    void invalidateView()
    {
        viewValid = false;
        viewStarted = false;
    }

    void extendView(int64_t want);
    void ensureView();

    int64_t viewIndexOf(int64_t r) const
    {
        if (r > 0)
            return size_t(r) < viewPositive.size() ? viewPositive[size_t(r)] : -1;
        auto it = viewNegative.find(r);
        return it == viewNegative.end() ? -1 : it->second;
    }

    // ---------------------------------------------------------------- position

    void positionOn(int64_t r);

    void settle()
    {
        if (topPending) {
            topPending = false;
            first(true);
        }
    }

    void setEof(bool alsoBof)
    {
        cur = 0;
        eof = true;
        bof = alsoBof;
        curBytes = blank;
    }

    void leaveRecord();
    void first(bool fromTop);
    void skipForward(int64_t n);
    void skipBackward(int64_t n);

    // ---------------------------------------------------------------- changes

    void requireRecord(const char* what) const;
    void requireWritable() const;
    PendingRecord& pendingFor(int64_t r);
    void revertRecords(std::vector<int64_t> records);
    void markDeleted(bool on);
    std::vector<int64_t> pendingRecords() const { return changes.numbers(); }

    // ---------------------------------------------------------------- writing (cursor_commit.cpp)

    void keepIndexNotices();
    // Writes record r at once: under its lock, over the bytes the file holds now, so that
    // fields others changed meanwhile survive.
    void writeNow(int64_t r, const std::function<void(QByteArray&)>& change,
                  const dbf::TableFile::MemoWrites& memos = {});
    // The memo texts of a pending record to write with it; an emptied memo just loses its block.
    dbf::TableFile::MemoWrites memoWrites(const PendingRecord& p, QByteArray& record) const;

    // A commit goes in two steps: prepareRecords() locks the records and checks them against
    // the file, writing nothing; writePrepared() writes under those locks. Between the two the
    // records stay locked, so that a store over several tables checks them all before any of
    // them is written.
    struct Prepared {
        bool active = false;
        std::vector<int64_t> existing, added;
        std::vector<QByteArray> now; // the file's bytes of `existing`, read under the locks
        std::vector<uint32_t> locked;
        bool header = false;         // the append lock, held for the new records
    };
    Prepared prepared;

    void releasePrepared();
    // False, holding nothing, when a lock could not be had; throws DataError(Conflict), holding
    // nothing, when another user changed a record since it was read and `force` is false.
    // `holdAppendLock`: new records also wait for the append lock here rather than when written.
    bool prepareRecords(std::vector<int64_t> records, bool force, bool holdAppendLock);
    void checkUnchangedByOthers();
    void writePrepared();
    bool commitRecords(std::vector<int64_t> records, bool force);
    void renumber(int64_t from, int64_t to);

    // ---------------------------------------------------------------- values

    const char* currentRecord() const
    {
        if (probing)
            return probeBytes;
        return curBytes.constData();
    }

    int64_t currentRecno() const { return probing ? probeRecno : cur; }
    bool atEof() const { return !probing && eof; }

    Value memoValue(const char* record, int64_t r, int field);
    Value decodeMemo(int field, const QByteArray& bytes) const;
    QByteArray memoBytes(const char* record, int field);
    void checkField(int field) const;
    int fieldByName(const QString& name) const;
};

} // namespace data
