#include "data/cursor.h"

#include "data/cursor_impl.h"
#include "data/field_value.h"
#include "data/index_tags.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

namespace data {

using namespace cursor_internal;

QByteArray Cursor::Impl::freshBytes(int64_t r)
{
    if (const PendingRecord* p = changes.find(r))
        return p->current;
    QByteArray out(recordLength, Qt::Uninitialized);
    copyRecord(r, out.data());
    return out;
}

void Cursor::Impl::noteValueProblem(int64_t r, const DataError& e)
{
    if (valueProblemRecords.empty())
        valueProblem = QString::fromUtf8(e.what());
    valueProblemRecords.insert(r);
}

bool Cursor::Impl::evalFilter(int64_t r, const char* bytes)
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

// ---------------------------------------------------------------- keys (KeySource)

const char* Cursor::Impl::committedRecord(uint32_t r)
{
    const char* b = fileBytes(r);
    if (!changes.has(r) && deletedFlags.get(r) == kUnknown)
        deletedFlags.set(r, b[0] == '*');
    return b;
}

bool Cursor::Impl::appendKey(const OrderKey& key, int64_t r, const char* bytes, std::string& out)
{
    try {
        if (key.condition()) {
            Probe probe(this, r, bytes);
            const Value in = key.condition()->evaluate(context());
            if (in.type() != Value::Type::Logical)
                fail(Kind::TypeMismatch, QStringLiteral("The condition \"%1\" of order %2 is not a logical expression")
                                             .arg(key.def().forCondition, key.def().tag));
            if (!in.asLogical())
                return false;
        }
        appendKeyIgnoringCondition(key, r, bytes, out);
        return true;
    } catch (const DataError& e) {
        if (e.kind() != Kind::NoValue)
            throw;
        noteValueProblem(r, e);
        return false;
    }
}

// ---------------------------------------------------------------- visibility

bool Cursor::Impl::visible(int64_t r)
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

void Cursor::Impl::fillFlags()
{
    if (flagsComplete)
        return;
    deletedFlags.reserve(fileCount);
    filterFlags.reserve(fileCount);
    const bool needFilter = bool(filter);
    for (uint32_t r = 1; r <= fileCount; ++r) {
        if (changes.has(r))
            continue;
        if (deletedFlags.get(r) != kUnknown && (!needFilter || filterFlags.get(r) != kUnknown))
            continue;
        computeFlags(r, bytesOf(r));
    }
    for (auto& [r, p] : changes.records())
        computeFlags(r, p.current.constData());
    flagsComplete = true;
}

void Cursor::Impl::invalidateFlags()
{
    deletedFlags.clear();
    filterFlags.clear();
    flagsComplete = false;
    invalidateView();
}

// ---------------------------------------------------------------- orders

// The order's index, built over the committed records when first walked, with what the
// file gained since taken in.
OrderIndex& Cursor::Impl::indexOf(Order& o)
{
    prepareKey(o);
    if (!o.index)
        o.index = OrderIndex::shared(pathText, *o.key);
    OrderIndex& ix = *o.index;
    if (ix.built() && ix.coverage() > fileCount) {
        syncCount(); // another cursor of the program has seen records appended
        if (ix.coverage() > fileCount)
            ix.reset();
    }
    if (!ix.built())
        ix.build(*this, fileCount);
    else if (ix.coverage() < fileCount)
        ix.absorb(*this, fileCount);
    ix.merge();
    return ix;
}

// Lays this cursor's pending records over the index when either changed since last laid: their
// keys as edited, the index's entries of the same records left out. What the view held of the
// old sequence goes first, also when a key cannot be worked out.
void Cursor::Impl::layOver(Order& o)
{
    if (o.overlay.current(*o.index, changes.version()))
        return;
    invalidateView();
    o.overlay.lay(*o.index, changes, *this, fileCount);
}

int64_t Cursor::Impl::sequenceSize()
{
    if (active < 0)
        return int64_t(fileCount) + int64_t(changes.newRecords().size());
    return int64_t(order(active).overlay.size());
}

int64_t Cursor::Impl::sequenceAt(int64_t i)
{
    if (active < 0)
        return i < int64_t(fileCount) ? i + 1 : changes.newRecords()[size_t(i - fileCount)];
    return order(active).overlay.recnoAt(size_t(i));
}

int64_t Cursor::Impl::sequenceIndexOf(int64_t r)
{
    if (active < 0) {
        if (r > 0)
            return r <= int64_t(fileCount) ? r - 1 : -1;
        const auto& added = changes.newRecords();
        auto it = std::find(added.begin(), added.end(), r);
        return it == added.end() ? -1 : int64_t(fileCount) + (it - added.begin());
    }
    return order(active).overlay.indexOf(r);
}

// Where a walk forwards from record r starts: after r, or, for a record the order leaves
// out, at the first entry whose key follows r's key.
int64_t Cursor::Impl::insertionPoint(int64_t r)
{
    if (active < 0)
        return sequenceSize();
    Order& o = order(active);
    std::string key;
    try {
        appendKeyIgnoringCondition(o.index->key(), r, bytesOf(r), key);
    } catch (const DataError&) {
        return sequenceSize();
    }
    return int64_t(o.overlay.insertionPoint(key, r));
}

// Our own change to record r (bytes as they now stand): flags and orders follow it. A
// committed record goes into the shared orders; a pending one stays this cursor's own.
void Cursor::Impl::recordChanged(int64_t r, const char* bytes)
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
    if (changes.has(r)) {
        changes.touch();
    } else {
        for (Order& o : orders)
            if (o.index)
                o.index->update(*this, r, bytes);
    }
    if (viewChanged)
        invalidateView();
}

void Cursor::Impl::recordAdded(int64_t r, const char* bytes)
{
    deletedFlags.set(r, bytes[0] == '*');
    if (filter)
        filterFlags.set(r, evalFilter(r, bytes) ? 1 : 0);
    invalidateView();
}

void Cursor::Impl::recordDropped(int64_t r)
{
    deletedFlags.set(r, kUnknown);
    filterFlags.set(r, kUnknown);
    changes.forgetNew(r);
    invalidateView();
}

// Takes in records [fileCount+1, upTo] that the file gained. The orders take them in when
// next walked.
void Cursor::Impl::absorb(uint32_t upTo)
{
    if (upTo <= fileCount)
        return;
    const uint32_t from = fileCount + 1;
    fileCount = upTo;
    scratchRecno = 0;
    if (flagsComplete) {
        for (uint32_t r = from; r <= upTo; ++r)
            recordAdded(r, bytesOf(r));
    }
    invalidateView();
}

// Sees records that others appended. True when the count changed.
bool Cursor::Impl::syncCount()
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
        if (o.index && o.index->coverage() > c)
            o.index->reset();
    invalidateFlags();
    if (cur > int64_t(c))
        setEof(false);
    return true;
}

// ---------------------------------------------------------------- view

void Cursor::Impl::extendView(int64_t want)
{
    // A position the view already holds needs no look at the file: a report or a grid
    // walking the view reads the file's count once per stretch, not once per record.
    if (viewStarted && want <= int64_t(view.size()))
        return;
    syncCount();
    ensureSequence();
    if (viewValid)
        return;
    if (!viewStarted) {
        view.clear();
        viewPositive.assign(fileCount + 1, -1);
        viewNegative.clear();
        viewScanned = 0;
        viewStarted = true;
    }
    const int64_t n = sequenceSize();
    while (viewScanned < n && int64_t(view.size()) < want) {
        const int64_t r = sequenceAt(viewScanned++);
        if (!visible(r))
            continue;
        if (r > 0)
            viewPositive[size_t(r)] = int32_t(view.size());
        else
            viewNegative[r] = int32_t(view.size());
        view.push_back(r);
    }
    if (viewScanned >= n)
        viewValid = true;
}

void Cursor::Impl::ensureView()
{
    syncCount();
    ensureSequence();
    if (viewValid)
        return;
    // Reading every record's flags in file order first is quicker than in the order's.
    if (hideDeleted || filter)
        fillFlags();
    if (!viewStarted)
        view.reserve(size_t(sequenceSize()));
    extendView(std::numeric_limits<int64_t>::max());
}

// ---------------------------------------------------------------- position

void Cursor::Impl::positionOn(int64_t r)
{
    if (const PendingRecord* p = changes.find(r)) {
        curBytes = p->current;
    } else {
        if (scratchRecno == r)
            std::memcpy(curBytes.data(), scratchView, size_t(recordLength));
        else
            copyRecord(r, curBytes.data());
        const int8_t del = curBytes[0] == '*';
        const int8_t known = deletedFlags.get(r);
        if (known != kUnknown && known != del)
            invalidateView(); // another user deleted or recalled it
        deletedFlags.set(r, del);
    }
    cur = r;
    bof = eof = false;
}

void Cursor::Impl::leaveRecord()
{
    if (buffering != Buffering::Row || eof || cur == 0 || !changes.has(cur))
        return;
    if (!commitRecords({cur}, false))
        fail(Kind::InUse, QStringLiteral("%1: record %2 is in use by another user; the change was not saved")
                              .arg(alias)
                              .arg(cur));
}

void Cursor::Impl::first(bool fromTop)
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

void Cursor::Impl::skipForward(int64_t n)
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

void Cursor::Impl::skipBackward(int64_t n)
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

void Cursor::Impl::requireRecord(const char* what) const
{
    if (eof || cur == 0)
        fail(Kind::NoRecord, QStringLiteral("%1: there is no current record to %2").arg(alias, QLatin1String(what)));
}

void Cursor::Impl::requireWritable() const
{
    if (file->readOnly()) {
        std::string why = file->readOnlyReason();
        throw dbf::DbfError(dbf::DbfError::Kind::ReadOnly, file->displayName(),
                            why.empty() ? std::string("the table is open read-only") : why);
    }
}

PendingRecord& Cursor::Impl::pendingFor(int64_t r)
{
    if (PendingRecord* found = changes.find(r))
        return *found;
    PendingRecord p;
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
    return changes.add(r, std::move(p));
}

void Cursor::Impl::revertRecords(std::vector<int64_t> records)
{
    // Newest first, so that a chain of new records falls back to the record before all.
    std::sort(records.begin(), records.end(), [](int64_t a, int64_t b) { return KeyList::sequenceOf(a) > KeyList::sequenceOf(b); });
    int64_t target = cur;
    bool moved = false;
    for (int64_t r : records) {
        PendingRecord* found = changes.find(r);
        if (!found)
            continue;
        PendingRecord p = std::move(*found);
        changes.erase(r);
        if (p.isNew) {
            recordDropped(r);
            if (target == r) {
                target = p.previous;
                moved = true;
            }
            for (auto& [other, q] : changes.records())
                if (q.previous == r)
                    q.previous = p.previous;
        } else {
            scratchRecno = 0;
            const QByteArray now = freshBytes(r);
            recordChanged(r, now.constData());
        }
    }
    if (moved) {
        if (target != 0 && (target > 0 ? target <= int64_t(fileCount) : changes.has(target)))
            positionOn(target);
        else
            setEof(false);
    } else if (!eof && cur != 0) {
        scratchRecno = 0;
        positionOn(cur);
    }
}

void Cursor::Impl::markDeleted(bool on)
{
    requireRecord(on ? "delete" : "recall");
    requireWritable();
    const int64_t r = cur;
    if (buffering == Buffering::None) {
        writeNow(r, [on](QByteArray& rec) { dbf::codec::setDeleted(rec.data(), on); });
        return;
    }
    PendingRecord& p = pendingFor(r);
    dbf::codec::setDeleted(p.current.data(), on);
    curBytes = p.current;
    recordChanged(r, p.current.constData());
}

// ---------------------------------------------------------------- values

QByteArray Cursor::Impl::memoBytes(const char* record, int field)
{
    const dbf::FieldDef& f = fields[size_t(field)];
    const uint32_t block = dbf::codec::readMemoBlock(record, f);
    return block == 0 ? QByteArray() : file->readMemo(block);
}


Value Cursor::Impl::memoValue(const char* record, int64_t r, int field)
{
    if (const PendingRecord* p = changes.find(r)) {
        auto m = p->memos.find(field);
        if (m != p->memos.end())
            return decodeMemo(field, m->second);
    }
    return decodeMemo(field, memoBytes(record, field));
}

Value Cursor::Impl::decodeMemo(int field, const QByteArray& bytes) const
{
    if (fields[size_t(field)].type == dbf::FieldType::General)
        return Value::text(QString::fromLatin1(bytes));
    return Value::text(cp->decode(bytes.constData(), int(bytes.size())));
}

void Cursor::Impl::checkField(int field) const
{
    if (field < 0 || size_t(field) >= fields.size())
        fail(Kind::UnknownName, QStringLiteral("%1 has no field number %2").arg(alias).arg(field));
}

int Cursor::Impl::fieldByName(const QString& name) const
{
    QString key = name.trimmed();
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot >= 0 && key.left(dot).compare(alias, Qt::CaseInsensitive) == 0)
        key = key.mid(dot + 1);
    return byName.value(key.toLower(), -1);
}

// ==========================================================================================

Cursor::Cursor(const QString& alias, const QString& path, const TableSchema* schema, bool exclusive, bool readOnly)
    : d(std::make_unique<Impl>())
{
    d->self = this;
    d->alias = alias.trimmed();
    d->pathText = path;
    d->table = QFileInfo(path).completeBaseName().toLower();
    d->file = openTableFile(std::filesystem::path(path.toStdString()),
                            exclusive ? dbf::OpenMode::Exclusive : dbf::OpenMode::Shared, readOnly);
    d->fields = d->file->fields();
    for (size_t i = 0; i < d->fields.size(); ++i)
        d->byName.insert(QString::fromStdString(d->fields[i].name).toLower(), int(i));
    d->cp = &d->file->codePage();
    d->recordLength = d->file->header().recordLength;
    d->blank = d->file->blankRecord();
    d->curBytes = d->blank;
    d->fileCount = d->file->recordCount();
    // A table's own index tags decide its orders, so that they sort as the other programs do.
    for (const OrderDef& o : ordersWithTags(schema ? schema->orders : std::vector<OrderDef>(), *d->file))
        d->orders.emplace_back(o);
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

bool Cursor::bof() const { d->settle(); return !d->probing && d->bof; }
bool Cursor::eof() const { d->settle(); return d->atEof(); }

int64_t Cursor::recno() const
{
    d->settle();
    if (d->atEof())
        return int64_t(d->fileCount) + 1;
    return d->currentRecno();
}

int64_t Cursor::recordCount() const { return d->fileCount; }

void Cursor::goTop()
{
    d->topPending = false;
    d->leaveRecord();
    // In an order not built yet, the first record is found when something first asks where
    // the cursor stands: a table a screen opens for lookups the user may never make builds
    // no order.
    if (d->active >= 0) {
        const Order& o = d->order(d->active);
        if (!o.index || !o.index->built()) {
            d->topPending = true;
            return;
        }
    }
    d->first(true);
}

void Cursor::goBottom()
{
    d->topPending = false;
    d->leaveRecord();
    d->first(false);
}

void Cursor::skip(int64_t n)
{
    d->settle();
    if (n == 0) {
        if (!d->eof && d->cur > 0 && !d->changes.has(d->cur)) {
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
    d->topPending = false;
    d->leaveRecord();
    if (r > int64_t(d->fileCount))
        d->syncCount();
    if ((r > 0 && r <= int64_t(d->fileCount)) || (r < 0 && d->changes.has(r))) {
        d->scratchRecno = 0;
        d->positionOn(r);
        return true;
    }
    d->setEof(false);
    return false;
}

int64_t Cursor::count()
{
    d->settle();
    d->ensureView();
    return int64_t(d->view.size());
}

int64_t Cursor::countUpTo(int64_t limit)
{
    d->settle();
    d->extendView(limit);
    return std::min<int64_t>(int64_t(d->view.size()), limit);
}

bool Cursor::countReadsRecords()
{
    d->settle();
    d->syncCount();
    d->ensureSequence();
    if (d->viewValid)
        return false;
    if (d->filter)
        return !d->flagsComplete;
    if (!d->hideDeleted)
        return false;
    for (uint32_t r = 1; r <= d->fileCount; ++r)
        if (d->deletedFlags.get(r) == kUnknown && !d->changes.has(r))
            return true;
    return false;
}

int64_t Cursor::viewPosition()
{
    d->settle();
    if (d->eof || d->cur == 0)
        return -1;
    d->extendView(0);
    if (const int64_t known = d->viewIndexOf(d->cur); known >= 0 && d->viewStarted)
        return known;
    d->ensureView();
    return d->viewIndexOf(d->cur);
}

bool Cursor::goViewPosition(int64_t position)
{
    d->settle();
    d->extendView(position + 1);
    if (position >= 0 && position < int64_t(d->view.size()) && d->view[size_t(position)] != d->cur) {
        d->leaveRecord();  // a Row buffer's commit may renumber a new record
        d->extendView(position + 1);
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
    d->settle();
    d->ensureView();
    return d->view;
}

// ---- orders ----

void Cursor::setOrder(const QString& tag)
{
    d->settle();
    const QString t = tag.trimmed();
    if (t.isEmpty()) {
        if (d->active != -1) {
            d->active = -1;
            d->invalidateView();
        }
        return;
    }
    for (size_t i = 0; i < d->orders.size(); ++i) {
        if (d->orders[i].def.tag.compare(t, Qt::CaseInsensitive) == 0) {
            // Built when first walked or sought: choosing an order reads no record.
            d->prepareKey(d->orders[i]);
            if (d->active != int(i)) {
                d->active = int(i);
                d->invalidateView();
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
    d->settle();
    Order o(def);
    d->prepareKey(o);
    for (size_t i = 0; i < d->orders.size(); ++i) {
        if (d->orders[i].def.tag.compare(def.tag, Qt::CaseInsensitive) == 0) {
            d->orders[i] = std::move(o);
            if (d->active == int(i))
                d->invalidateView();
            return;
        }
    }
    d->orders.push_back(std::move(o));
}

namespace {

const char* typeWord(Value::Type t)
{
    static const char* const words[] = {"null", "text", "number", "date", "logical", "date-time"};
    return words[int(t)];
}

// <0, 0, >0 between two texts in code-page bytes by the language's rules: padded with blanks
// when exact, else over the right-hand length.
int compareKeyText(std::string_view a, std::string_view b, bool exact)
{
    auto head = [](std::string_view x, std::string_view y, size_t n) {
        const int c = n ? std::memcmp(x.data(), y.data(), n) : 0;
        return (c > 0) - (c < 0);
    };
    if (!exact && a.size() >= b.size())
        return head(a, b, b.size());
    const size_t n = std::min(a.size(), b.size());
    if (const int c = head(a, b, n))
        return c;
    const std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
    const int sign = a.size() > n ? 1 : -1;
    for (char ch : rest)
        if (ch != ' ')
            return static_cast<unsigned char>(ch) < 0x20 ? -sign : sign;
    return 0;
}

} // namespace

bool Cursor::seek(const Value& key, bool soft, bool exact)
{
    d->topPending = false;
    d->leaveRecord();
    if (d->active < 0)
        fail(Kind::UnknownName, QStringLiteral("%1: a seek needs an order").arg(d->alias));
    d->syncCount();
    d->ensureSequence();
    Order& o = d->order(d->active);
    const OrderKey& k = o.index->key();
    const int64_t n = d->sequenceSize();
    Value probe = key;
    if (n > 0 && k.keyType() && *k.keyType() != probe.type()) {
        if (*k.keyType() == Value::Type::DateTime && probe.type() == Value::Type::Date)
            probe = Value::dateTime(key.asDate().isNull() ? QDateTime() : QDateTime(key.asDate(), QTime(0, 0)));
        else
            fail(Kind::TypeMismatch, QStringLiteral("Comparison: cannot combine a %1 with a %2")
                                         .arg(QLatin1String(typeWord(*k.keyType())), QLatin1String(typeWord(key.type()))));
    }
    std::string wanted, text;
    k.probeOf(probe, wanted);
    const bool isText = probe.type() == Value::Type::Text;
    auto compareAt = [&](int64_t i) {
        const std::string_view stored = d->sequenceKey(i);
        if (!isText) {
            const int c = KeyList::compareBytes(stored, wanted);
            return (c > 0) - (c < 0);
        }
        k.textOf(stored, text);
        return compareKeyText(text, wanted, exact);
    };
    const int sign = o.def.descending ? -1 : 1;
    int64_t lo = 0, hi = n;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (compareAt(mid) * sign < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int64_t i = lo; i < n && compareAt(i) == 0; ++i) {
        const int64_t r = d->sequenceAt(i);
        if (d->visible(r)) {
            d->positionOn(r);
            return true;
        }
    }
    if (soft) {
        for (int64_t i = lo; i < n; ++i) {
            const int64_t r = d->sequenceAt(i);
            if (d->visible(r)) {
                d->positionOn(r);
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
    d->settle();
    d->filter = std::move(predicate);
    d->filterText = d->filter ? text : QString();
    d->filterFlags.clear();
    d->flagsComplete = false;
    d->invalidateView();
}

void Cursor::setFilterExpression(const QString& expression, const EvalContext& context)
{
    d->settle();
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
    d->settle();
    if (d->hideDeleted == hide)
        return;
    d->hideDeleted = hide;
    d->invalidateView();
}

bool Cursor::hideDeleted() const { return d->hideDeleted; }

// ---- fields ----

Value Cursor::value(int field) const
{
    d->settle();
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
    d->settle();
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
    d->settle();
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
        PendingRecord& p = d->pendingFor(r);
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
    PendingRecord& p = d->pendingFor(r);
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
    d->settle();
    if (d->atEof() || d->currentRecno() == 0)
        return false;
    return d->currentRecord()[0] == '*';
}

// ---- changes ----

void Cursor::setBuffering(Buffering mode)
{
    d->settle();
    if (mode == d->buffering)
        return;
    if (!d->changes.empty())
        fail(Kind::InUse, QStringLiteral("%1 has changes that are neither committed nor reverted").arg(d->alias));
    d->buffering = mode;
}

Buffering Cursor::buffering() const { return d->buffering; }

void Cursor::appendBlank()
{
    d->settle();
    d->requireWritable();
    d->leaveRecord();
    if (d->buffering == Buffering::None) {
        const uint32_t r = d->file->appendRecord(d->blank.constData());
        d->keepIndexNotices();
        d->absorb(r);
        d->scratchRecno = 0;
        d->positionOn(r);
        return;
    }
    const int64_t r = d->changes.takeNewNumber();
    PendingRecord p;
    p.original = d->blank;
    p.current = d->blank;
    p.isNew = true;
    p.previous = d->eof ? 0 : d->cur;
    d->changes.add(r, std::move(p));
    d->recordAdded(r, d->blank.constData());
    d->positionOn(r);
}

QStringList Cursor::takeWriteNotices()
{
    d->keepIndexNotices(); // a write made through file() too
    QStringList out;
    out.swap(d->writeNotices);
    return out;
}

void Cursor::deleteRecord() { d->settle(); d->markDeleted(true); }
void Cursor::recall() { d->settle(); d->markDeleted(false); }

bool Cursor::isModified() const
{
    d->settle();
    if (d->eof || d->cur == 0)
        return false;
    const PendingRecord* p = d->changes.find(d->cur);
    return p && ChangeBuffer::changedSomething(*p);
}

bool Cursor::hasPendingChanges() const
{
    d->settle();
    for (const auto& [r, p] : d->changes.records())
        if (ChangeBuffer::changedSomething(p))
            return true;
    return false;
}

Value Cursor::originalValue(int field) const
{
    d->settle();
    d->checkField(field);
    if (d->eof || d->cur == 0)
        return value(field);
    const PendingRecord* p = d->changes.find(d->cur);
    if (!p)
        return value(field);
    const dbf::FieldDef& f = d->fields[size_t(field)];
    const char* rec = p->original.constData();
    if (fieldvalue::isMemo(f)) {
        if (p->isNew)
            return fieldvalue::blank(f);
        return d->decodeMemo(field, d->memoBytes(rec, field));
    }
    return fieldvalue::read(rec, f, *d->cp);
}

bool Cursor::commit(bool force)
{
    d->settle();
    if (d->buffering == Buffering::Table)
        return d->commitRecords(d->pendingRecords(), force);
    if (d->eof || d->cur == 0)
        return true;
    return d->commitRecords({d->cur}, force);
}

bool Cursor::commitAll(bool force) { d->settle(); return d->commitRecords(d->pendingRecords(), force); }

bool Cursor::prepareCommit(bool force) { d->settle(); return d->prepareRecords(d->pendingRecords(), force, true); }
void Cursor::commitPrepared() { d->writePrepared(); }
void Cursor::releasePrepared() { d->releasePrepared(); }

void Cursor::revert()
{
    d->settle();
    if (d->buffering == Buffering::Table) {
        d->revertRecords(d->pendingRecords());
        return;
    }
    if (!d->eof && d->cur != 0)
        d->revertRecords({d->cur});
}

void Cursor::revertAll() { d->settle(); d->revertRecords(d->pendingRecords()); }

void Cursor::refresh()
{
    d->settle();
    d->scratchRecno = 0;
    d->syncCount();
    d->invalidateFlags();
    if (!d->eof && d->cur > 0 && !d->changes.has(d->cur)) {
        if (d->cur <= int64_t(d->fileCount))
            d->positionOn(d->cur);
        else
            d->setEof(false);
    }
}

bool Cursor::changedByOthers()
{
    d->settle();
    if (d->eof || d->cur <= 0)
        return false;
    // Counting again drops what was read ahead, so the record comes from the file as it is now.
    d->syncCount();
    if (d->eof || d->cur > int64_t(d->fileCount))
        return true;
    QByteArray now(d->recordLength, Qt::Uninitialized);
    d->copyRecord(d->cur, now.data());
    const PendingRecord* p = d->changes.find(d->cur);
    if (!p)
        return now != d->curBytes;
    if (now != p->original)
        return true;
    for (const auto& [field, before] : p->memoOriginals)
        if (d->memoBytes(now.constData(), field) != before)
            return true;
    return false;
}

} // namespace data
