// Writing a cursor's changes: at once under the record's lock (no buffering), or a commit of
// pending records in two steps, so that a store over several tables can check every table
// before it writes any.

#include "data/cursor.h"

#include "data/cursor_impl.h"
#include "dbf/field_codec.h"

#include <algorithm>

namespace data {

using namespace cursor_internal;

namespace {

// Unlocks what it locked on every path out.
class RecordLocks {
public:
    explicit RecordLocks(dbf::TableFile& f) : file_(f) {}
    ~RecordLocks() { release(); }
    bool lock(uint32_t r)
    {
        // A lock that was refused is not noted in held_, so release() unlocks only what this
        // object really took.
        if (!file_.lockRecord(r))
            return false;
        held_.push_back(r);
        return true;
    }
    void release()
    {
        for (uint32_t r : held_)
            file_.unlockRecord(r);
        // Emptying the list makes release() repeatable: writeNow() calls it early and the
        // destructor then finds nothing to unlock.
        held_.clear();
    }

private:
    dbf::TableFile& file_;
    std::vector<uint32_t> held_;
};

} // namespace

void Cursor::Impl::keepIndexNotices()
{
    for (const std::string& n : file->takeIndexNotices())
        writeNotices << QString::fromStdString(n);
}

// Reads the record again under its lock and applies `change` to those bytes, not to curBytes,
// which may be older than what the file holds.
void Cursor::Impl::writeNow(int64_t r, const std::function<void(QByteArray&)>& change,
                            const dbf::TableFile::MemoWrites& memos)
{
    RecordLocks locks(*file);
    if (!locks.lock(uint32_t(r)))
        fail(Kind::InUse,
             QStringLiteral("%1: record %2 is in use by another user; the change was not saved").arg(alias).arg(r));
    QByteArray fresh(recordLength, Qt::Uninitialized);
    copyRecord(r, fresh.data());
    change(fresh);
    file->writeRecord(uint32_t(r), fresh.data(), memos);
    keepIndexNotices();
    locks.release();
    // Makes fileBytes() ask the file again instead of handing out a view taken before the write.
    scratchRecno = 0;
    if (cur == r)
        curBytes = fresh;
    recordChanged(r, fresh.constData());
}

// Edits `record` as well as returning texts: an emptied memo gets block number 0 there and no
// entry in the result, so this must run before the record's bytes are written.
dbf::TableFile::MemoWrites Cursor::Impl::memoWrites(const PendingRecord& p, QByteArray& record) const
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

// Can be called at any time, even twice: the reset at the end leaves no lock listed for a second
// call to undo.
void Cursor::Impl::releasePrepared()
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
bool Cursor::Impl::prepareRecords(std::vector<int64_t> records, bool force, bool holdAppendLock)
{
    releasePrepared();
    std::vector<int64_t> existing, added;
    for (int64_t r : records) {
        const PendingRecord* p = changes.find(r);
        if (!p)
            continue;
        // A pending record whose edits came to nothing leaves the buffer here, without being
        // locked or written.
        if (!ChangeBuffer::changedSomething(*p)) {
            changes.erase(r);
            continue;
        }
        (r > 0 ? existing : added).push_back(r);
    }
    // Asked only when something is left to write, so a commit with no real changes skips this
    // check.
    if (!existing.empty() || !added.empty())
        requireWritable();
    // Ascending order makes overlapping commits ask for their shared records in the same sequence.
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
            // Noted one by one, so a refusal midway undoes just the locks taken: with records 5, 9
            // and 12, failing on 12 unlocks 5 and 9.
            prepared.locked.push_back(uint32_t(r));
        }
        if (holdAppendLock && !added.empty()) {
            if (!file->lockHeader()) {
                releasePrepared();
                return false;
            }
            prepared.header = true;
        }
        // Read only once all the locks are held, and read even when forced, because
        // writePrepared() merges this user's changes into these bytes.
        prepared.now.resize(existing.size());
        for (size_t i = 0; i < existing.size(); ++i) {
            prepared.now[i] = QByteArray(recordLength, Qt::Uninitialized);
            copyRecord(existing[i], prepared.now[i].data());
        }
        if (!force)
            checkUnchangedByOthers();
    } catch (...) {
        releasePrepared();
        throw;
    }
    return true;
}

void Cursor::Impl::checkUnchangedByOthers()
{
    for (size_t i = 0; i < prepared.existing.size(); ++i) {
        const int64_t r = prepared.existing[i];
        const QByteArray& now = prepared.now[i];
        PendingRecord& p = changes.at(r);
        QString changed;
        if (now != p.original)
            changed = ChangeBuffer::describeChanges(p.original, now, fields);
        // The record holds only a reference to a memo's block, so the texts are compared too: one
        // may differ while the record's bytes are the same. The first difference found is the one
        // reported.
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

void Cursor::Impl::writePrepared()
{
    if (!prepared.active)
        return;
    try {
        const std::vector<int64_t>& existing = prepared.existing;
        std::vector<QByteArray> written(existing.size());
        for (size_t i = 0; i < existing.size(); ++i) {
            PendingRecord& p = changes.at(existing[i]);
            written[i] = ChangeBuffer::merged(prepared.now[i], p, fields);
            file->writeRecord(uint32_t(existing[i]), written[i].data(), memoWrites(p, written[i]));
            keepIndexNotices();
        }
        for (uint32_t r : prepared.locked)
            file->unlockRecord(r);
        // Already unlocked above; without this, releasePrepared() would unlock the same records a
        // second time.
        prepared.locked.clear();
        scratchRecno = 0;
        for (size_t i = 0; i < existing.size(); ++i) {
            const int64_t r = existing[i];
            changes.erase(r);
            if (cur == r)
                curBytes = written[i];
            recordChanged(r, written[i].constData());
        }
        for (int64_t r : prepared.added) {
            PendingRecord& p = changes.at(r);
            // A copy, because `p` is gone after changes.erase(r) while the bytes are still needed
            // below.
            QByteArray out = p.current;
            const uint32_t recno = file->appendRecord(out.data(), memoWrites(p, out));
            keepIndexNotices();
            // With fileCount 100 and a new record number of 103, others added 101 and 102:
            // absorb(102) takes those in before 103 is counted.
            if (recno > fileCount + 1)
                absorb(recno - 1); // others appended meanwhile
            fileCount = std::max(fileCount, recno);
            changes.erase(r);
            // Must come before the test of `cur`, which still holds the negative number until
            // renumber() replaces it.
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

bool Cursor::Impl::commitRecords(std::vector<int64_t> records, bool force)
{
    if (!prepareRecords(std::move(records), force, false))
        return false;
    writePrepared();
    return true;
}

// Moves all that is kept under a buffered record's negative number to its number in the file, for
// example -1 to 101.
void Cursor::Impl::renumber(int64_t from, int64_t to)
{
    changes.forgetNew(from);
    deletedFlags.set(to, deletedFlags.get(from));
    filterFlags.set(to, filterFlags.get(from));
    // Cleared so that a later record given the same negative number does not inherit these flags.
    deletedFlags.set(from, kUnknown);
    filterFlags.set(from, kUnknown);
    // If -2 was appended while on -1, its `previous` is -1 and must follow to 101, or a revert of
    // -2 would return to a number no longer in use.
    for (auto& [r, p] : changes.records())
        if (p.previous == from)
            p.previous = to;
    if (cur == from)
        cur = to;
    invalidateView();
}

bool commitTogether(const std::vector<Cursor*>& cursors, bool force)
{
    std::vector<Cursor*> held;
    auto releaseHeld = [&held] {
        for (Cursor* c : held)
            c->releasePrepared();
    };
    try {
        for (Cursor* c : cursors) {
            // A cursor listed twice is prepared once, since prepareRecords() begins by dropping
            // whatever that cursor had prepared before.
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
    // Declared outside the try so that the handler knows which cursor failed.
    size_t written = 0;
    try {
        for (; written < held.size(); ++written)
            held[written]->commitPrepared();
    } catch (...) {
        // Starts after the cursor that threw, as writePrepared() has released its own locks. If
        // the second of three fails, `written` is 1 and only the third is released here; its
        // buffer stays pending.
        for (size_t i = written + 1; i < held.size(); ++i)
            held[i]->releasePrepared();
        throw;
    }
    return true;
}

} // namespace data
