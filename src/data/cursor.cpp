#include "data/cursor.h"

#include "data/data_error.h"
#include "data/expression.h"
#include "data/field_value.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <QFileInfo>
#include <algorithm>
#include <set>
#include <cstring>
#include <map>
#include <unordered_map>

namespace data {

namespace {

using Kind = DataError::Kind;
constexpr int8_t kUnknown = -1;

[[noreturn]] void fail(Kind kind, const QString& message)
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

// Records appended while buffered come after every record of the file, in the order appended.
int64_t sequenceOf(int64_t r)
{
    return r > 0 ? r : (int64_t(1) << 62) - r;
}

struct Entry {
    Value key;
    int64_t recno;
};

// One order: its entries sorted by key (ties in record order). Changes go to an unsorted tail
// and leave tombstones in the sorted part, so that a run of appends or edits costs nothing
// until the order is next walked, when the tail is merged in.
struct Order {
    OrderDef def;
    std::shared_ptr<const Expression> key, condition;
    bool built = false;
    std::optional<Value::Type> keyType;

    std::vector<Entry> sorted;
    size_t tombstones = 0;
    std::vector<int32_t> positive;               // recno -> index in sorted, -1 when absent
    std::unordered_map<int64_t, int32_t> negative;
    std::vector<Entry> tail;
    std::unordered_map<int64_t, size_t> tailIndex;

    int compareEntries(const Entry& a, const Entry& b) const
    {
        int c = compareValues(a.key, b.key, true);
        if (def.descending)
            c = -c;
        if (c != 0)
            return c;
        const int64_t x = sequenceOf(a.recno), y = sequenceOf(b.recno);
        return (x > y) - (x < y);
    }

    void reset()
    {
        built = false;
        keyType.reset();
        sorted.clear();
        tombstones = 0;
        positive.clear();
        negative.clear();
        tail.clear();
        tailIndex.clear();
    }

    int32_t sortedIndex(int64_t r) const
    {
        if (r > 0)
            return size_t(r) < positive.size() ? positive[size_t(r)] : -1;
        auto it = negative.find(r);
        return it == negative.end() ? -1 : it->second;
    }

    void setIndex(int64_t r, int32_t i)
    {
        if (r > 0) {
            if (size_t(r) >= positive.size())
                positive.resize(std::max(size_t(r) + 1, positive.size() * 2), -1);
            positive[size_t(r)] = i;
        } else if (i < 0) {
            negative.erase(r);
        } else {
            negative[r] = i;
        }
    }

    const Value* keyOf(int64_t r) const
    {
        auto t = tailIndex.find(r);
        if (t != tailIndex.end())
            return &tail[t->second].key;
        const int32_t i = sortedIndex(r);
        return i >= 0 ? &sorted[size_t(i)].key : nullptr;
    }

    void checkType(const Value& key) const
    {
        if (keyType && *keyType != key.type())
            fail(Kind::TypeMismatch, QStringLiteral("The key \"%1\" of order %2 gives values of different types")
                                         .arg(def.key, def.tag));
    }

    void add(int64_t r, Value k)
    {
        checkType(k);
        if (!keyType)
            keyType = k.type();
        tailIndex[r] = tail.size();
        tail.push_back(Entry{std::move(k), r});
    }

    void remove(int64_t r)
    {
        auto t = tailIndex.find(r);
        if (t != tailIndex.end()) {
            const size_t i = t->second;
            tailIndex.erase(t);
            if (i + 1 != tail.size()) {
                tail[i] = std::move(tail.back());
                tailIndex[tail[i].recno] = i;
            }
            tail.pop_back();
            return;
        }
        const int32_t i = sortedIndex(r);
        if (i < 0)
            return;
        sorted[size_t(i)].recno = 0;
        ++tombstones;
        setIndex(r, -1);
    }

    void renumber(int64_t from, int64_t to)
    {
        auto t = tailIndex.find(from);
        if (t != tailIndex.end()) {
            const size_t i = t->second;
            tailIndex.erase(t);
            tail[i].recno = to;
            tailIndex[to] = i;
            return;
        }
        const int32_t i = sortedIndex(from);
        if (i < 0)
            return;
        sorted[size_t(i)].recno = to;
        setIndex(from, -1);
        setIndex(to, i);
    }

    bool dirty() const { return !tail.empty() || tombstones != 0; }

    void merge()
    {
        if (!dirty())
            return;
        auto less = [this](const Entry& a, const Entry& b) { return compareEntries(a, b) < 0; };
        std::sort(tail.begin(), tail.end(), less);
        std::vector<Entry> out;
        out.reserve(sorted.size() - tombstones + tail.size());
        size_t i = 0, j = 0;
        while (i < sorted.size() || j < tail.size()) {
            if (i < sorted.size() && sorted[i].recno == 0) {
                ++i;
                continue;
            }
            if (j >= tail.size() || (i < sorted.size() && !less(tail[j], sorted[i])))
                out.push_back(std::move(sorted[i++]));
            else
                out.push_back(std::move(tail[j++]));
        }
        sorted = std::move(out);
        tail.clear();
        tailIndex.clear();
        tombstones = 0;
        positive.assign(positive.size(), -1);
        negative.clear();
        for (size_t k = 0; k < sorted.size(); ++k)
            setIndex(sorted[k].recno, int32_t(k));
    }
};

// A change held in the buffer: the bytes first read, the bytes as edited, and memo texts
// that go to the memo file at commit.
struct Pending {
    QByteArray original;
    QByteArray current;
    std::map<int, QByteArray> memos;         // field -> encoded text
    std::map<int, QByteArray> memoOriginals; // field -> text as first read, every memo field
    bool isNew = false;
    int64_t previous = 0; // for a new record: the record that was current before the append
};

// Unlocks what it locked on every path out.
class RecordLocks {
public:
    explicit RecordLocks(dbf::TableFile& f) : file_(f) {}
    ~RecordLocks() { release(); }
    bool lock(uint32_t r)
    {
        if (!file_.lockRecord(r))
            return false;
        held_.push_back(r);
        return true;
    }
    void release()
    {
        for (uint32_t r : held_)
            file_.unlockRecord(r);
        held_.clear();
    }

private:
    dbf::TableFile& file_;
    std::vector<uint32_t> held_;
};

} // namespace

struct Cursor::Impl {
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
    std::map<int64_t, Pending> pending;
    std::vector<int64_t> newRecords; // negative, in the order appended
    int64_t nextNew = -1;

    // position
    int64_t cur = 0; // 0 when there is no current record
    bool bof = true, eof = true;
    QByteArray curBytes;
    QByteArray blank;

    // evaluation over a record other than the current one
    bool probing = false;
    const char* probeBytes = nullptr;
    int64_t probeRecno = 0;
    QByteArray scratch;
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
    std::vector<int64_t> view;
    std::vector<int32_t> viewPositive;
    std::unordered_map<int64_t, int32_t> viewNegative;

    // ---------------------------------------------------------------- records

    // The bytes of record r: the buffer's for pending records, the file's otherwise (kept in
    // `scratch` until the next read).
    const char* bytesOf(int64_t r)
    {
        auto p = pending.find(r);
        if (p != pending.end())
            return p->second.current.constData();
        if (scratchRecno != r) {
            scratchRecno = 0;
            file->readRecord(uint32_t(r), scratch.data());
            scratchRecno = r;
        }
        return scratch.constData();
    }

    QByteArray freshBytes(int64_t r)
    {
        auto p = pending.find(r);
        if (p != pending.end())
            return p->second.current;
        QByteArray out(recordLength, Qt::Uninitialized);
        file->readRecord(uint32_t(r), out.data());
        return out;
    }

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

    // Records whose filter or key needed a number another program stored as an overflow
    // marker: a scan leaves them out and goes on, and the first message is kept for the screen.
    QString valueProblem;
    std::set<int64_t> valueProblemRecords;

    void noteValueProblem(int64_t r, const DataError& e)
    {
        if (valueProblemRecords.empty())
            valueProblem = QString::fromUtf8(e.what());
        valueProblemRecords.insert(r);
    }

    bool evalFilter(int64_t r, const char* bytes)
    {
        Probe probe(this, r, bytes);
        try {
            return filter(*self);
        } catch (const DataError& e) {
            if (e.kind() != Kind::NoValue)
                throw;
            noteValueProblem(r, e);
            return false;
        }
    }

    // Key of record r in order o, or nullopt when the order's condition excludes it.
    std::optional<Value> evalKey(Order& o, int64_t r, const char* bytes)
    {
        try {
            return evalKeyOrThrow(o, r, bytes);
        } catch (const DataError& e) {
            if (e.kind() != Kind::NoValue)
                throw;
            noteValueProblem(r, e);
            return std::nullopt;
        }
    }

    std::optional<Value> evalKeyOrThrow(Order& o, int64_t r, const char* bytes)
    {
        Probe probe(this, r, bytes);
        const EvalContext c = context();
        if (o.condition) {
            const Value in = o.condition->evaluate(c);
            if (in.type() != Value::Type::Logical)
                fail(Kind::TypeMismatch, QStringLiteral("The condition \"%1\" of order %2 is not a logical expression")
                                             .arg(o.def.forCondition, o.def.tag));
            if (!in.asLogical())
                return std::nullopt;
        }
        return o.key->evaluate(c);
    }

    // ---------------------------------------------------------------- visibility

    void computeFlags(int64_t r, const char* bytes)
    {
        deletedFlags.set(r, bytes[0] == '*' ? 1 : 0);
        if (filter)
            filterFlags.set(r, evalFilter(r, bytes) ? 1 : 0);
    }

    bool visible(int64_t r)
    {
        if (hideDeleted) {
            int8_t dflag = deletedFlags.get(r);
            if (dflag == kUnknown) {
                const char* b = bytesOf(r);
                dflag = b[0] == '*';
                deletedFlags.set(r, dflag);
            }
            if (dflag)
                return false;
        }
        if (filter) {
            int8_t f = filterFlags.get(r);
            if (f == kUnknown) {
                f = evalFilter(r, bytesOf(r)) ? 1 : 0;
                filterFlags.set(r, f);
            }
            return f != 0;
        }
        return true;
    }

    // Reads every record whose flags are not known yet, in file order.
    void fillFlags()
    {
        if (flagsComplete)
            return;
        deletedFlags.reserve(fileCount);
        filterFlags.reserve(fileCount);
        const bool needFilter = bool(filter);
        for (uint32_t r = 1; r <= fileCount; ++r) {
            if (pending.count(r))
                continue;
            if (deletedFlags.get(r) != kUnknown && (!needFilter || filterFlags.get(r) != kUnknown))
                continue;
            computeFlags(r, bytesOf(r));
        }
        for (auto& [r, p] : pending)
            computeFlags(r, p.current.constData());
        flagsComplete = true;
    }

    void invalidateFlags()
    {
        deletedFlags.clear();
        filterFlags.clear();
        flagsComplete = false;
        viewValid = false;
    }

    // ---------------------------------------------------------------- orders

    Order& order(int i) { return orders[size_t(i)]; }

    void build(Order& o)
    {
        if (o.built)
            return;
        if (!o.key)
            o.key = Expression::parse(o.def.key);
        if (!o.def.forCondition.trimmed().isEmpty() && !o.condition)
            o.condition = Expression::parse(o.def.forCondition);
        o.reset();
        o.tail.reserve(fileCount + newRecords.size());
        try {
            for (uint32_t r = 1; r <= fileCount; ++r) {
                const char* b = bytesOf(r);
                if (deletedFlags.get(r) == kUnknown)
                    deletedFlags.set(r, b[0] == '*');
                if (auto k = evalKey(o, r, b))
                    o.add(r, std::move(*k));
            }
            for (int64_t r : newRecords)
                if (auto k = evalKey(o, r, pending.at(r).current.constData()))
                    o.add(r, std::move(*k));
        } catch (...) {
            o.reset();
            throw;
        }
        o.positive.assign(fileCount + 1, -1);
        o.built = true;
        o.merge();
    }

    void ensureSequence()
    {
        if (active >= 0) {
            Order& o = order(active);
            if (!o.built)
                build(o);
            if (o.dirty()) {
                o.merge();
                viewValid = false;
            }
        }
    }

    int64_t sequenceSize()
    {
        if (active < 0)
            return int64_t(fileCount) + int64_t(newRecords.size());
        return int64_t(order(active).sorted.size());
    }

    int64_t sequenceAt(int64_t i)
    {
        if (active < 0)
            return i < int64_t(fileCount) ? i + 1 : newRecords[size_t(i - fileCount)];
        return order(active).sorted[size_t(i)].recno;
    }

    int64_t sequenceIndexOf(int64_t r)
    {
        if (active < 0) {
            if (r > 0)
                return r <= int64_t(fileCount) ? r - 1 : -1;
            auto it = std::find(newRecords.begin(), newRecords.end(), r);
            return it == newRecords.end() ? -1 : int64_t(fileCount) + (it - newRecords.begin());
        }
        return order(active).sortedIndex(r);
    }

    // Where a walk forwards from record r starts: after r, or, for a record the order leaves
    // out, at the first entry whose key follows r's key.
    int64_t insertionPoint(int64_t r)
    {
        if (active < 0)
            return sequenceSize();
        Order& o = order(active);
        Value k;
        try {
            Probe probe(this, r, bytesOf(r));
            k = o.key->evaluate(context());
        } catch (const DataError&) {
            return sequenceSize();
        }
        const Entry probe{std::move(k), r};
        auto it = std::lower_bound(o.sorted.begin(), o.sorted.end(), probe,
                                   [&o](const Entry& a, const Entry& b) { return o.compareEntries(a, b) < 0; });
        return it - o.sorted.begin();
    }

    // Our own change to record r (bytes as they now stand): flags and orders follow it.
    void recordChanged(int64_t r, const char* bytes)
    {
        bool viewChanged = false;
        const int8_t del = bytes[0] == '*';
        if (deletedFlags.get(r) != del) {
            viewChanged = true;
            deletedFlags.set(r, del);
        }
        if (filter) {
            const int8_t f = evalFilter(r, bytes) ? 1 : 0;
            if (filterFlags.get(r) != f) {
                viewChanged = true;
                filterFlags.set(r, f);
            }
        }
        for (Order& o : orders) {
            if (!o.built)
                continue;
            std::optional<Value> k = evalKey(o, r, bytes);
            const Value* old = o.keyOf(r);
            if (k && old && *k == *old)
                continue;
            if (k)
                o.checkType(*k);
            o.remove(r);
            if (k)
                o.add(r, std::move(*k));
            viewChanged = true;
        }
        if (viewChanged)
            viewValid = false;
    }

    void recordAdded(int64_t r, const char* bytes)
    {
        deletedFlags.set(r, bytes[0] == '*');
        if (filter)
            filterFlags.set(r, evalFilter(r, bytes) ? 1 : 0);
        for (Order& o : orders)
            if (o.built)
                if (auto k = evalKey(o, r, bytes))
                    o.add(r, std::move(*k));
        viewValid = false;
    }

    void recordDropped(int64_t r)
    {
        deletedFlags.set(r, kUnknown);
        filterFlags.set(r, kUnknown);
        for (Order& o : orders)
            if (o.built)
                o.remove(r);
        newRecords.erase(std::remove(newRecords.begin(), newRecords.end(), r), newRecords.end());
        viewValid = false;
    }

    // Takes in records [fileCount+1, upTo] that the file gained.
    void absorb(uint32_t upTo)
    {
        if (upTo <= fileCount)
            return;
        const uint32_t from = fileCount + 1;
        fileCount = upTo;
        scratchRecno = 0;
        const bool anyOrder = std::any_of(orders.begin(), orders.end(), [](const Order& o) { return o.built; });
        if (anyOrder || flagsComplete) {
            for (uint32_t r = from; r <= upTo; ++r)
                recordAdded(r, bytesOf(r));
        }
        viewValid = false;
    }

    // Sees records that others appended. True when the count changed.
    bool syncCount()
    {
        const uint32_t c = file->refreshCount();
        scratchRecno = 0;
        if (c == fileCount)
            return false;
        if (c > fileCount) {
            absorb(c);
            return true;
        }
        // The file lost records (packed or replaced by another program): start afresh.
        fileCount = c;
        for (Order& o : orders)
            o.reset();
        invalidateFlags();
        if (cur > int64_t(c))
            setEof(false);
        return true;
    }

    // ---------------------------------------------------------------- view

    void ensureView()
    {
        syncCount();
        ensureSequence();
        if (viewValid)
            return;
        if (hideDeleted || filter)
            fillFlags();
        view.clear();
        const int64_t n = sequenceSize();
        view.reserve(size_t(n));
        for (int64_t i = 0; i < n; ++i) {
            const int64_t r = sequenceAt(i);
            if (visible(r))
                view.push_back(r);
        }
        viewPositive.assign(fileCount + 1, -1);
        viewNegative.clear();
        for (size_t i = 0; i < view.size(); ++i) {
            const int64_t r = view[i];
            if (r > 0)
                viewPositive[size_t(r)] = int32_t(i);
            else
                viewNegative[r] = int32_t(i);
        }
        viewValid = true;
    }

    int64_t viewIndexOf(int64_t r) const
    {
        if (r > 0)
            return size_t(r) < viewPositive.size() ? viewPositive[size_t(r)] : -1;
        auto it = viewNegative.find(r);
        return it == viewNegative.end() ? -1 : it->second;
    }

    // ---------------------------------------------------------------- position

    void positionOn(int64_t r)
    {
        auto p = pending.find(r);
        if (p != pending.end()) {
            curBytes = p->second.current;
        } else {
            if (scratchRecno == r)
                std::memcpy(curBytes.data(), scratch.constData(), size_t(recordLength));
            else
                file->readRecord(uint32_t(r), curBytes.data());
            const int8_t del = curBytes[0] == '*';
            const int8_t known = deletedFlags.get(r);
            if (known != kUnknown && known != del)
                viewValid = false; // another user deleted or recalled it
            deletedFlags.set(r, del);
        }
        cur = r;
        bof = eof = false;
    }

    void setEof(bool alsoBof)
    {
        cur = 0;
        eof = true;
        bof = alsoBof;
        curBytes = blank;
    }

    void leaveRecord()
    {
        if (buffering != Buffering::Row || eof || cur == 0 || !pending.count(cur))
            return;
        if (!commitRecords({cur}, false))
            fail(Kind::InUse, QStringLiteral("%1: record %2 is in use by another user; the change was not saved")
                                  .arg(alias)
                                  .arg(cur));
    }

    void first(bool fromTop)
    {
        syncCount();
        ensureSequence();
        if (viewValid) {
            if (view.empty())
                setEof(true);
            else
                positionOn(fromTop ? view.front() : view.back());
            return;
        }
        const int64_t n = sequenceSize();
        if (fromTop) {
            for (int64_t i = 0; i < n; ++i)
                if (visible(sequenceAt(i))) {
                    positionOn(sequenceAt(i));
                    return;
                }
        } else {
            for (int64_t i = n - 1; i >= 0; --i)
                if (visible(sequenceAt(i))) {
                    positionOn(sequenceAt(i));
                    return;
                }
        }
        setEof(true);
    }

    void skipForward(int64_t n)
    {
        if (eof)
            return;
        ensureSequence();
        if (viewValid) {
            const int64_t at = viewIndexOf(cur);
            if (at >= 0) {
                if (at + n < int64_t(view.size())) {
                    positionOn(view[size_t(at + n)]);
                    return;
                }
                // past the end of what we know: others may have appended
                if (!syncCount()) {
                    setEof(false);
                    return;
                }
                ensureView();
                const int64_t again = viewIndexOf(cur);
                if (again >= 0 && again + n < int64_t(view.size()))
                    positionOn(view[size_t(again + n)]);
                else
                    setEof(false);
                return;
            }
        }
        int64_t last = cur;
        int64_t remaining = n;
        bool synced = false;
        for (;;) {
            const int64_t at = sequenceIndexOf(last);
            int64_t i = at >= 0 ? at + 1 : insertionPoint(last);
            const int64_t size = sequenceSize();
            for (; i < size; ++i) {
                const int64_t r = sequenceAt(i);
                if (visible(r)) {
                    last = r;
                    if (--remaining == 0) {
                        positionOn(r);
                        return;
                    }
                }
            }
            if (synced || !syncCount()) {
                setEof(false);
                return;
            }
            synced = true;
            ensureSequence();
        }
    }

    void skipBackward(int64_t n)
    {
        ensureSequence();
        int64_t i;
        if (eof) {
            syncCount();
            ensureSequence();
            i = sequenceSize() - 1;
        } else {
            if (viewValid) {
                const int64_t at = viewIndexOf(cur);
                if (at >= 0) {
                    if (at - n >= 0)
                        positionOn(view[size_t(at - n)]);
                    else if (!view.empty()) {
                        positionOn(view.front());
                        bof = true;
                    }
                    return;
                }
            }
            const int64_t at = sequenceIndexOf(cur);
            i = (at >= 0 ? at : insertionPoint(cur)) - 1;
        }
        int64_t remaining = n;
        for (; i >= 0; --i) {
            const int64_t r = sequenceAt(i);
            if (visible(r) && --remaining == 0) {
                positionOn(r);
                return;
            }
        }
        // Before the first record: bof, on the first record of the view.
        first(true);
        bof = true;
    }

    // ---------------------------------------------------------------- changes

    void requireRecord(const char* what) const
    {
        if (eof || cur == 0)
            fail(Kind::NoRecord, QStringLiteral("%1: there is no current record to %2").arg(alias, QLatin1String(what)));
    }

    void requireWritable() const
    {
        if (file->readOnly()) {
            std::string why = file->readOnlyReason();
            throw dbf::DbfError(dbf::DbfError::Kind::ReadOnly, file->displayName(),
                                why.empty() ? std::string("the table is open read-only") : why);
        }
    }

    Pending& pendingFor(int64_t r)
    {
        auto it = pending.find(r);
        if (it != pending.end())
            return it->second;
        Pending p;
        p.original = curBytes;
        p.current = curBytes;
        // Every memo as it stands, so that the commit sees another user's change to any of
        // them, also one written over its old blocks by another program.
        if (r > 0)
            for (size_t i = 0; i < fields.size(); ++i)
                if (fieldvalue::isMemo(fields[i])) {
                    try {
                        p.memoOriginals[int(i)] = memoBytes(p.original.constData(), int(i));
                    } catch (const dbf::DbfError&) {
                        // unreadable: its block number alone is compared
                    }
                }
        return pending.emplace(r, std::move(p)).first->second;
    }

    // Writes record r at once: under its lock, over the bytes the file holds now, so that
    // fields others changed meanwhile survive.
    template <class Change>
    void writeNow(int64_t r, Change change, const dbf::TableFile::MemoWrites& memos = {})
    {
        RecordLocks locks(*file);
        if (!locks.lock(uint32_t(r)))
            fail(Kind::InUse,
                 QStringLiteral("%1: record %2 is in use by another user; the change was not saved").arg(alias).arg(r));
        QByteArray fresh(recordLength, Qt::Uninitialized);
        file->readRecord(uint32_t(r), fresh.data());
        change(fresh);
        file->writeRecord(uint32_t(r), fresh.data(), memos);
        locks.release();
        scratchRecno = 0;
        if (cur == r)
            curBytes = fresh;
        recordChanged(r, fresh.constData());
    }

    // The memo texts of a pending record to write with it; an emptied memo just loses its block.
    dbf::TableFile::MemoWrites memoWrites(const Pending& p, QByteArray& record) const
    {
        dbf::TableFile::MemoWrites out;
        for (const auto& [field, text] : p.memos) {
            if (text.isEmpty())
                dbf::codec::writeMemoBlock(record.data(), fields[size_t(field)], 0);
            else
                out.emplace_back(field, text);
        }
        return out;
    }

    QString describeChanges(const QByteArray& a, const QByteArray& b) const
    {
        QStringList names;
        if (a.size() > 0 && b.size() > 0 && a[0] != b[0])
            names << QStringLiteral("deletion mark");
        for (const dbf::FieldDef& f : fields)
            if (f.offset + f.length <= a.size() && f.offset + f.length <= b.size()
                && std::memcmp(a.constData() + f.offset, b.constData() + f.offset, size_t(f.length)) != 0)
                names << QString::fromStdString(f.name).toLower();
        return names.join(QStringLiteral(", "));
    }

    bool changedSomething(const Pending& p) const { return p.isNew || !p.memos.empty() || p.current != p.original; }

    // The record to write: what the file holds now, with the fields this user changed.
    QByteArray merged(const QByteArray& now, Pending& p)
    {
        QByteArray out = now;
        if (p.current[0] != p.original[0])
            out[0] = p.current[0];
        for (size_t i = 0; i < fields.size(); ++i) {
            const dbf::FieldDef& f = fields[i];
            if (fieldvalue::isMemo(f))
                continue;
            if (std::memcmp(p.current.constData() + f.offset, p.original.constData() + f.offset, size_t(f.length)) != 0)
                std::memcpy(out.data() + f.offset, p.current.constData() + f.offset, size_t(f.length));
        }
        return out;
    }

    QByteArray memoBytes(const char* record, int field)
    {
        const dbf::FieldDef& f = fields[size_t(field)];
        const uint32_t block = dbf::codec::readMemoBlock(record, f);
        return block == 0 ? QByteArray() : file->readMemo(block);
    }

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

    void releasePrepared()
    {
        for (uint32_t r : prepared.locked)
            file->unlockRecord(r);
        if (prepared.header)
            file->unlockHeader();
        prepared = Prepared();
    }

    // False, holding nothing, when a lock could not be had; throws DataError(Conflict), holding
    // nothing, when another user changed a record since it was read and `force` is false.
    // `holdAppendLock`: new records also wait for the append lock here rather than when written.
    bool prepareRecords(std::vector<int64_t> records, bool force, bool holdAppendLock)
    {
        releasePrepared();
        std::vector<int64_t> existing, added;
        for (int64_t r : records) {
            auto it = pending.find(r);
            if (it == pending.end())
                continue;
            if (!changedSomething(it->second)) {
                pending.erase(it);
                continue;
            }
            (r > 0 ? existing : added).push_back(r);
        }
        if (!existing.empty() || !added.empty())
            requireWritable();
        std::sort(existing.begin(), existing.end());
        std::sort(added.begin(), added.end(), std::greater<int64_t>()); // -1, -2, ...: order appended
        prepared.active = true;
        prepared.existing = existing;
        prepared.added = added;
        try {
            for (int64_t r : existing) {
                if (!file->lockRecord(uint32_t(r))) {
                    releasePrepared();
                    return false;
                }
                prepared.locked.push_back(uint32_t(r));
            }
            if (holdAppendLock && !added.empty()) {
                if (!file->lockHeader()) {
                    releasePrepared();
                    return false;
                }
                prepared.header = true;
            }
            prepared.now.resize(existing.size());
            for (size_t i = 0; i < existing.size(); ++i) {
                prepared.now[i] = QByteArray(recordLength, Qt::Uninitialized);
                file->readRecord(uint32_t(existing[i]), prepared.now[i].data());
            }
            if (!force)
                checkUnchangedByOthers();
        } catch (...) {
            releasePrepared();
            throw;
        }
        return true;
    }

    void checkUnchangedByOthers()
    {
        for (size_t i = 0; i < prepared.existing.size(); ++i) {
            const int64_t r = prepared.existing[i];
            const QByteArray& now = prepared.now[i];
            Pending& p = pending.at(r);
            QString changed;
            if (now != p.original)
                changed = describeChanges(p.original, now);
            for (auto& [field, before] : p.memoOriginals)
                if (changed.isEmpty() && memoBytes(now.constData(), field) != before)
                    changed = QString::fromStdString(fields[size_t(field)].name).toLower();
            if (!changed.isEmpty())
                fail(Kind::Conflict, QStringLiteral("%1: record %2 was changed by another user since it was read "
                                                    "(%3); your changes were not saved")
                                         .arg(alias)
                                         .arg(r)
                                         .arg(changed));
        }
    }

    void writePrepared()
    {
        if (!prepared.active)
            return;
        try {
            const std::vector<int64_t>& existing = prepared.existing;
            std::vector<QByteArray> written(existing.size());
            for (size_t i = 0; i < existing.size(); ++i) {
                Pending& p = pending.at(existing[i]);
                written[i] = merged(prepared.now[i], p);
                file->writeRecord(uint32_t(existing[i]), written[i].data(), memoWrites(p, written[i]));
            }
            for (uint32_t r : prepared.locked)
                file->unlockRecord(r);
            prepared.locked.clear();
            scratchRecno = 0;
            for (size_t i = 0; i < existing.size(); ++i) {
                const int64_t r = existing[i];
                pending.erase(r);
                if (cur == r)
                    curBytes = written[i];
                recordChanged(r, written[i].constData());
            }
            for (int64_t r : prepared.added) {
                Pending& p = pending.at(r);
                QByteArray out = p.current;
                const uint32_t recno = file->appendRecord(out.data(), memoWrites(p, out));
                if (recno > fileCount + 1)
                    absorb(recno - 1); // others appended meanwhile
                fileCount = std::max(fileCount, recno);
                pending.erase(r);
                renumber(r, recno);
                if (cur == recno)
                    curBytes = out;
                recordChanged(recno, out.constData());
            }
        } catch (...) {
            releasePrepared();
            throw;
        }
        releasePrepared();
    }

    bool commitRecords(std::vector<int64_t> records, bool force)
    {
        if (!prepareRecords(std::move(records), force, false))
            return false;
        writePrepared();
        return true;
    }

    void renumber(int64_t from, int64_t to)
    {
        newRecords.erase(std::remove(newRecords.begin(), newRecords.end(), from), newRecords.end());
        deletedFlags.set(to, deletedFlags.get(from));
        filterFlags.set(to, filterFlags.get(from));
        deletedFlags.set(from, kUnknown);
        filterFlags.set(from, kUnknown);
        for (Order& o : orders)
            if (o.built)
                o.renumber(from, to);
        for (auto& [r, p] : pending)
            if (p.previous == from)
                p.previous = to;
        if (cur == from)
            cur = to;
        viewValid = false;
    }

    void revertRecords(std::vector<int64_t> records)
    {
        // Newest first, so that a chain of new records falls back to the record before all.
        std::sort(records.begin(), records.end(), [](int64_t a, int64_t b) { return sequenceOf(a) > sequenceOf(b); });
        int64_t target = cur;
        bool moved = false;
        for (int64_t r : records) {
            auto it = pending.find(r);
            if (it == pending.end())
                continue;
            Pending p = std::move(it->second);
            pending.erase(it);
            if (p.isNew) {
                recordDropped(r);
                if (target == r) {
                    target = p.previous;
                    moved = true;
                }
                for (auto& [other, q] : pending)
                    if (q.previous == r)
                        q.previous = p.previous;
            } else {
                scratchRecno = 0;
                const QByteArray now = freshBytes(r);
                recordChanged(r, now.constData());
            }
        }
        if (moved) {
            if (target != 0 && (target > 0 ? target <= int64_t(fileCount) : pending.count(target) > 0))
                positionOn(target);
            else
                setEof(false);
        } else if (!eof && cur != 0) {
            scratchRecno = 0;
            positionOn(cur);
        }
    }

    void markDeleted(bool on)
    {
        requireRecord(on ? "delete" : "recall");
        requireWritable();
        const int64_t r = cur;
        if (buffering == Buffering::None) {
            writeNow(r, [on](QByteArray& rec) { dbf::codec::setDeleted(rec.data(), on); });
            return;
        }
        Pending& p = pendingFor(r);
        dbf::codec::setDeleted(p.current.data(), on);
        curBytes = p.current;
        recordChanged(r, p.current.constData());
    }

    std::vector<int64_t> pendingRecords() const
    {
        std::vector<int64_t> out;
        for (const auto& [r, p] : pending)
            out.push_back(r);
        return out;
    }

    // ---------------------------------------------------------------- values

    const char* currentRecord() const
    {
        if (probing)
            return probeBytes;
        return curBytes.constData();
    }

    int64_t currentRecno() const { return probing ? probeRecno : cur; }
    bool atEof() const { return !probing && eof; }

    Value memoValue(const char* record, int64_t r, int field)
    {
        auto p = pending.find(r);
        if (p != pending.end()) {
            auto m = p->second.memos.find(field);
            if (m != p->second.memos.end())
                return decodeMemo(field, m->second);
        }
        return decodeMemo(field, memoBytes(record, field));
    }

    Value decodeMemo(int field, const QByteArray& bytes) const
    {
        if (fields[size_t(field)].type == dbf::FieldType::General)
            return Value::text(QString::fromLatin1(bytes));
        return Value::text(cp->decode(bytes.constData(), int(bytes.size())));
    }

    void checkField(int field) const
    {
        if (field < 0 || size_t(field) >= fields.size())
            fail(Kind::UnknownName, QStringLiteral("%1 has no field number %2").arg(alias).arg(field));
    }

    int fieldByName(const QString& name) const
    {
        QString key = name.trimmed();
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot >= 0 && key.left(dot).compare(alias, Qt::CaseInsensitive) == 0)
            key = key.mid(dot + 1);
        return byName.value(key.toLower(), -1);
    }
};

// ==========================================================================================

Cursor::Cursor(const QString& alias, const QString& path, const TableSchema* schema, bool exclusive, bool readOnly)
    : d(std::make_unique<Impl>())
{
    d->self = this;
    d->alias = alias.trimmed();
    d->pathText = path;
    d->table = QFileInfo(path).completeBaseName().toLower();
    d->file = dbf::TableFile::open(std::filesystem::path(path.toStdString()),
                                   exclusive ? dbf::OpenMode::Exclusive : dbf::OpenMode::Shared, readOnly);
    d->fields = d->file->fields();
    for (size_t i = 0; i < d->fields.size(); ++i)
        d->byName.insert(QString::fromStdString(d->fields[i].name).toLower(), int(i));
    d->cp = &d->file->codePage();
    d->recordLength = d->file->header().recordLength;
    d->scratch = QByteArray(d->recordLength, ' ');
    d->blank = d->file->blankRecord();
    d->curBytes = d->blank;
    d->fileCount = d->file->recordCount();
    if (schema)
        for (const OrderDef& o : schema->orders) {
            Order order;
            order.def = o;
            d->orders.push_back(std::move(order));
        }
    d->first(true);
}

Cursor::~Cursor() = default;

const QString& Cursor::alias() const { return d->alias; }
QString Cursor::path() const { return d->pathText; }
QString Cursor::tableName() const { return d->table; }
dbf::TableFile& Cursor::file() { return *d->file; }
const dbf::FieldList& Cursor::fields() const { return d->fields; }
int Cursor::fieldIndex(const QString& name) const { return d->fieldByName(name); }
bool Cursor::readOnly() const { return d->file->readOnly(); }

void Cursor::setEvaluationContext(Workspace* workspace, Globals* globals)
{
    d->workspace = workspace;
    d->globals = globals;
}

bool Cursor::bof() const { return !d->probing && d->bof; }
bool Cursor::eof() const { return d->atEof(); }

int64_t Cursor::recno() const
{
    if (d->atEof())
        return int64_t(d->fileCount) + 1;
    return d->currentRecno();
}

int64_t Cursor::recordCount() const { return d->fileCount; }

void Cursor::goTop()
{
    d->leaveRecord();
    d->first(true);
}

void Cursor::goBottom()
{
    d->leaveRecord();
    d->first(false);
}

void Cursor::skip(int64_t n)
{
    if (n == 0) {
        if (!d->eof && d->cur > 0 && !d->pending.count(d->cur)) {
            d->scratchRecno = 0;
            d->positionOn(d->cur);
        }
        return;
    }
    d->leaveRecord();
    if (n > 0)
        d->skipForward(n);
    else
        d->skipBackward(-n);
}

bool Cursor::go(int64_t r)
{
    d->leaveRecord();
    if (r > int64_t(d->fileCount))
        d->syncCount();
    if ((r > 0 && r <= int64_t(d->fileCount)) || (r < 0 && d->pending.count(r))) {
        d->scratchRecno = 0;
        d->positionOn(r);
        return true;
    }
    d->setEof(false);
    return false;
}

int64_t Cursor::count()
{
    d->ensureView();
    return int64_t(d->view.size());
}

int64_t Cursor::viewPosition()
{
    if (d->eof || d->cur == 0)
        return -1;
    d->ensureView();
    return d->viewIndexOf(d->cur);
}

bool Cursor::goViewPosition(int64_t position)
{
    d->ensureView();
    if (position >= 0 && position < int64_t(d->view.size()) && d->view[size_t(position)] != d->cur) {
        d->leaveRecord();  // a Row buffer's commit may renumber a new record
        d->ensureView();
    }
    if (position < 0 || position >= int64_t(d->view.size())) {
        d->leaveRecord();
        d->setEof(false);
        return false;
    }
    d->positionOn(d->view[size_t(position)]);
    return true;
}

const std::vector<int64_t>& Cursor::viewRecords()
{
    d->ensureView();
    return d->view;
}

// ---- orders ----

void Cursor::setOrder(const QString& tag)
{
    const QString t = tag.trimmed();
    if (t.isEmpty()) {
        if (d->active != -1) {
            d->active = -1;
            d->viewValid = false;
        }
        return;
    }
    for (size_t i = 0; i < d->orders.size(); ++i) {
        if (d->orders[i].def.tag.compare(t, Qt::CaseInsensitive) == 0) {
            d->syncCount();
            d->build(d->orders[i]);
            if (d->active != int(i)) {
                d->active = int(i);
                d->viewValid = false;
            }
            return;
        }
    }
    fail(Kind::UnknownName, QStringLiteral("%1 has no order %2").arg(d->alias, t));
}

QString Cursor::order() const
{
    return d->active < 0 ? QString() : d->orders[size_t(d->active)].def.tag;
}

void Cursor::addOrder(const OrderDef& def)
{
    Order o;
    o.def = def;
    o.key = Expression::parse(def.key);
    if (!def.forCondition.trimmed().isEmpty())
        o.condition = Expression::parse(def.forCondition);
    for (size_t i = 0; i < d->orders.size(); ++i) {
        if (d->orders[i].def.tag.compare(def.tag, Qt::CaseInsensitive) == 0) {
            d->orders[i] = std::move(o);
            if (d->active == int(i)) {
                d->build(d->orders[i]);
                d->viewValid = false;
            }
            return;
        }
    }
    d->orders.push_back(std::move(o));
}

bool Cursor::seek(const Value& key, bool soft, bool exact)
{
    d->leaveRecord();
    if (d->active < 0)
        fail(Kind::UnknownName, QStringLiteral("%1: a seek needs an order").arg(d->alias));
    d->syncCount();
    d->ensureSequence();
    Order& o = d->order(d->active);
    const int sign = o.def.descending ? -1 : 1;
    auto& s = o.sorted;
    auto it = std::lower_bound(s.begin(), s.end(), key, [&](const Entry& e, const Value& k) {
        return compareValues(e.key, k, exact) * sign < 0;
    });
    for (auto i = it; i != s.end() && compareValues(i->key, key, exact) == 0; ++i) {
        if (d->visible(i->recno)) {
            d->positionOn(i->recno);
            return true;
        }
    }
    if (soft) {
        for (auto i = it; i != s.end(); ++i) {
            if (d->visible(i->recno)) {
                d->positionOn(i->recno);
                return false;
            }
        }
    }
    d->setEof(false);
    return false;
}

// ---- filter ----

void Cursor::setFilter(std::function<bool(Cursor&)> predicate, const QString& text)
{
    d->filter = std::move(predicate);
    d->filterText = d->filter ? text : QString();
    d->filterFlags.clear();
    d->flagsComplete = false;
    d->viewValid = false;
}

void Cursor::setFilterExpression(const QString& expression, const EvalContext& context)
{
    if (expression.trimmed().isEmpty()) {
        clearFilter();
        return;
    }
    std::shared_ptr<const Expression> e = Expression::parse(expression);
    EvalContext c = context;
    auto predicate = [e, c](Cursor& cursor) {
        EvalContext here = c;
        here.cursor = &cursor;
        if (here.workspace)
            here.exact = here.workspace->exact();
        const Value v = e->evaluate(here);
        if (v.type() != Value::Type::Logical)
            throw DataError(Kind::TypeMismatch, "The filter \"" + e->text().toStdString() + "\" is not a logical expression");
        return v.asLogical();
    };
    // Try it once on the current (or blank) record, so that a filter naming an unknown field
    // is refused now, with the old filter still in force. A record without a value for it is
    // no fault of the filter.
    try {
        predicate(*this);
    } catch (const DataError& err) {
        if (err.kind() != Kind::NoValue)
            throw;
    }
    setFilter(std::move(predicate), expression);
}

void Cursor::clearFilter() { setFilter({}, {}); }

QString Cursor::takeValueProblem()
{
    if (d->valueProblemRecords.empty())
        return {};
    QString out = d->valueProblem;
    const size_t more = d->valueProblemRecords.size() - 1;
    if (more > 0)
        out += QStringLiteral(" (and %1 more record%2 left out the same way)").arg(more).arg(more == 1 ? "" : "s");
    d->valueProblem.clear();
    d->valueProblemRecords.clear();
    return out;
}
QString Cursor::filterText() const { return d->filterText; }

void Cursor::setHideDeleted(bool hide)
{
    if (d->hideDeleted == hide)
        return;
    d->hideDeleted = hide;
    d->viewValid = false;
}

bool Cursor::hideDeleted() const { return d->hideDeleted; }

// ---- fields ----

Value Cursor::value(int field) const
{
    d->checkField(field);
    const dbf::FieldDef& f = d->fields[size_t(field)];
    if (d->atEof() || d->currentRecno() == 0)
        return fieldvalue::blank(f);
    const char* rec = d->currentRecord();
    if (fieldvalue::isMemo(f))
        return d->memoValue(rec, d->currentRecno(), field);
    return fieldvalue::read(rec, f, *d->cp);
}

void Cursor::valueInto(int field, Value& out) const
{
    d->checkField(field);
    const dbf::FieldDef& f = d->fields[size_t(field)];
    if (d->atEof() || d->currentRecno() == 0 || fieldvalue::isMemo(f)) {
        out = value(field);
        return;
    }
    fieldvalue::readInto(out, d->currentRecord(), f, *d->cp);
}

Value Cursor::value(const QString& field) const
{
    const int i = d->fieldByName(field);
    if (i < 0)
        fail(Kind::UnknownName, QStringLiteral("%1 has no field %2").arg(d->alias, field.trimmed()));
    return value(i);
}

void Cursor::setValue(int field, const Value& v, bool truncateText)
{
    d->checkField(field);
    d->requireRecord("change");
    d->requireWritable();
    const dbf::FieldDef& f = d->fields[size_t(field)];
    const int64_t r = d->cur;
    if (fieldvalue::isMemo(f)) {
        const QByteArray text = fieldvalue::encodeMemo(f, *d->cp, v, d->alias);
        if (d->buffering == Buffering::None) {
            if (text.isEmpty())
                d->writeNow(r, [&](QByteArray& rec) { dbf::codec::writeMemoBlock(rec.data(), f, 0); });
            else
                d->writeNow(r, [](QByteArray&) {}, {{field, text}});
            return;
        }
        Pending& p = d->pendingFor(r);
        p.memos[field] = text;
        return;
    }
    QByteArray edited = d->curBytes;
    fieldvalue::write(edited.data(), f, *d->cp, v, truncateText, d->alias); // throws before any change
    if (d->buffering == Buffering::None) {
        d->writeNow(r, [&](QByteArray& rec) {
            std::memcpy(rec.data() + f.offset, edited.constData() + f.offset, size_t(f.length));
        });
        return;
    }
    Pending& p = d->pendingFor(r);
    std::memcpy(p.current.data() + f.offset, edited.constData() + f.offset, size_t(f.length));
    d->curBytes = p.current;
    d->recordChanged(r, p.current.constData());
}

void Cursor::setValue(const QString& field, const Value& v, bool truncateText)
{
    const int i = d->fieldByName(field);
    if (i < 0)
        fail(Kind::UnknownName, QStringLiteral("%1 has no field %2").arg(d->alias, field.trimmed()));
    setValue(i, v, truncateText);
}

Value Cursor::blankValue(int field) const
{
    d->checkField(field);
    return fieldvalue::blank(d->fields[size_t(field)]);
}

bool Cursor::deleted() const
{
    if (d->atEof() || d->currentRecno() == 0)
        return false;
    return d->currentRecord()[0] == '*';
}

// ---- changes ----

void Cursor::setBuffering(Buffering mode)
{
    if (mode == d->buffering)
        return;
    if (!d->pending.empty())
        fail(Kind::InUse, QStringLiteral("%1 has changes that are neither committed nor reverted").arg(d->alias));
    d->buffering = mode;
}

Buffering Cursor::buffering() const { return d->buffering; }

void Cursor::appendBlank()
{
    d->requireWritable();
    d->leaveRecord();
    if (d->buffering == Buffering::None) {
        const uint32_t r = d->file->appendRecord(d->blank.constData());
        d->absorb(r);
        d->scratchRecno = 0;
        d->positionOn(r);
        return;
    }
    const int64_t r = d->nextNew--;
    Pending p;
    p.original = d->blank;
    p.current = d->blank;
    p.isNew = true;
    p.previous = d->eof ? 0 : d->cur;
    d->pending.emplace(r, std::move(p));
    d->newRecords.push_back(r);
    d->recordAdded(r, d->blank.constData());
    d->positionOn(r);
}

void Cursor::deleteRecord() { d->markDeleted(true); }
void Cursor::recall() { d->markDeleted(false); }

bool Cursor::isModified() const
{
    if (d->eof || d->cur == 0)
        return false;
    auto it = d->pending.find(d->cur);
    return it != d->pending.end() && d->changedSomething(it->second);
}

bool Cursor::hasPendingChanges() const
{
    for (const auto& [r, p] : d->pending)
        if (d->changedSomething(p))
            return true;
    return false;
}

Value Cursor::originalValue(int field) const
{
    d->checkField(field);
    if (d->eof || d->cur == 0)
        return value(field);
    auto it = d->pending.find(d->cur);
    if (it == d->pending.end())
        return value(field);
    const dbf::FieldDef& f = d->fields[size_t(field)];
    const char* rec = it->second.original.constData();
    if (fieldvalue::isMemo(f)) {
        if (it->second.isNew)
            return fieldvalue::blank(f);
        return d->decodeMemo(field, d->memoBytes(rec, field));
    }
    return fieldvalue::read(rec, f, *d->cp);
}

bool Cursor::commit(bool force)
{
    if (d->buffering == Buffering::Table)
        return d->commitRecords(d->pendingRecords(), force);
    if (d->eof || d->cur == 0)
        return true;
    return d->commitRecords({d->cur}, force);
}

bool Cursor::commitAll(bool force) { return d->commitRecords(d->pendingRecords(), force); }

bool Cursor::prepareCommit(bool force) { return d->prepareRecords(d->pendingRecords(), force, true); }
void Cursor::commitPrepared() { d->writePrepared(); }
void Cursor::releasePrepared() { d->releasePrepared(); }

bool commitTogether(const std::vector<Cursor*>& cursors, bool force)
{
    std::vector<Cursor*> held;
    auto releaseHeld = [&held] {
        for (Cursor* c : held)
            c->releasePrepared();
    };
    try {
        for (Cursor* c : cursors) {
            if (!c || std::find(held.begin(), held.end(), c) != held.end())
                continue;
            if (!c->prepareCommit(force)) {
                releaseHeld();
                return false;
            }
            held.push_back(c);
        }
    } catch (...) {
        releaseHeld();
        throw;
    }
    size_t written = 0;
    try {
        for (; written < held.size(); ++written)
            held[written]->commitPrepared();
    } catch (...) {
        for (size_t i = written + 1; i < held.size(); ++i)
            held[i]->releasePrepared();
        throw;
    }
    return true;
}

void Cursor::revert()
{
    if (d->buffering == Buffering::Table) {
        d->revertRecords(d->pendingRecords());
        return;
    }
    if (!d->eof && d->cur != 0)
        d->revertRecords({d->cur});
}

void Cursor::revertAll() { d->revertRecords(d->pendingRecords()); }

void Cursor::refresh()
{
    d->scratchRecno = 0;
    d->syncCount();
    d->invalidateFlags();
    if (!d->eof && d->cur > 0 && !d->pending.count(d->cur)) {
        if (d->cur <= int64_t(d->fileCount))
            d->positionOn(d->cur);
        else
            d->setEof(false);
    }
}

bool Cursor::changedByOthers()
{
    if (d->eof || d->cur <= 0)
        return false;
    // Counting again drops what was read ahead, so the record comes from the file as it is now.
    d->syncCount();
    if (d->eof || d->cur > int64_t(d->fileCount))
        return true;
    QByteArray now(d->recordLength, Qt::Uninitialized);
    d->file->readRecord(uint32_t(d->cur), now.data());
    auto p = d->pending.find(d->cur);
    if (p == d->pending.end())
        return now != d->curBytes;
    if (now != p->second.original)
        return true;
    for (const auto& [field, before] : p->second.memoOriginals)
        if (d->memoBytes(now.constData(), field) != before)
            return true;
    return false;
}

} // namespace data
