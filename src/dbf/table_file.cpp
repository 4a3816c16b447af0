#include "dbf/table_file.h"

#include "dbf/compound_index.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/file_names.h"
#include "dbf/memo_file.h"
#include "dbf/ofd_lock.h"
#include "dbf/posix_file.h"
#include "dbf/record_cache.h"
#include "dbf/table_header.h"

#include <QDate>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <set>
#include <unistd.h>
#include <vector>

namespace dbf {

namespace fs = std::filesystem;

void (*detail::afterTableWriteHook)() = nullptr;
void (*detail::whileRecordCopyLockedHook)(uint32_t recno) = nullptr;

namespace {

// How a table is held open, so that an exclusive open can be refused while others have the
// table open and the other way round. A shared open holds a read lock on one byte far beyond
// any xBase lock offset (those stay below 2 GiB); an exclusive open holds a write lock on the
// whole file, which conflicts with that byte, with every record and header lock of others,
// and with another exclusive open. Open-file-description locks make this hold between two
// TableFile objects of one process too.
constexpr uint64_t kOpenMarkerOffset = 0x100000000ULL;
constexpr int kOpenLockTimeoutMs = 300;
constexpr int kAppendLockTimeoutMs = 2000;
constexpr int kRepairLockTimeoutMs = 0; // a holder of the header lock is appending and writes the count itself
constexpr int kCopyLockTimeoutMs = 2000; // readers hold a record for the length of one read

const char* const kIndexExtensions[] = {".cdx", ".idx", ".mdx", ".ntx"};

uint32_t getLE32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

void putLE32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool hasMemoField(const FieldList& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const FieldDef& f) { return detail::isMemoType(f); });
}

// The memo file format a table's version byte implies; for a memo file found with the other
// extension (some writers pair 0x03 tables with either), the extension decides.
MemoFile::Format memoFormatFor(uint8_t version, const fs::path& memoPath) {
    const bool dbt = detail::lowerAscii(memoPath.extension().string()) == ".dbt";
    if (!dbt)
        return MemoFile::Format::Fpt;
    return version == 0x8B ? MemoFile::Format::Dbt4 : MemoFile::Format::Dbt3;
}

fs::path findMemo(const fs::path& tablePath, uint8_t version) {
    const bool fptFirst = version != 0x83 && version != 0x8B;
    const char* first = fptFirst ? ".fpt" : ".dbt";
    const char* second = fptFirst ? ".dbt" : ".fpt";
    fs::path p = detail::companionFile(tablePath, first);
    if (p.empty())
        p = detail::companionFile(tablePath, second);
    return p;
}

// The table file itself, matched without regard to case when the exact name is missing.
fs::path resolveTablePath(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec))
        return path;
    fs::path found = detail::findIgnoringCase(path.parent_path(), path.filename().string());
    return found.empty() ? path : found;
}

} // namespace

struct TableFile::Impl {
    fs::path path;
    std::string name; // for messages
    detail::PosixFile file;
    HeaderInfo header;
    FieldList fields;
    FieldList systemFields;
    const CodePage* codePage = nullptr;
    bool readOnly = false;
    std::string readOnlyReason;
    OpenMode mode = OpenMode::Shared;
    std::unique_ptr<MemoFile> memo;
    bool memoFields = false;
    uint32_t count = 0;        // whole records
    std::unique_ptr<detail::RecordCache> cache;
    int headerLockDepth = 0;
    uint64_t recordsWritten = 0; // records that reached the file, rewritten or appended
    std::set<uint32_t> lockedRecords;
    bool dateWritten = false;
    std::vector<char> appendBuffer;

    // The structural index kept current with the records, with the key function of each of
    // its tags (in the index's tag order) and the names they were given for.
    std::unique_ptr<CompoundIndex> index;
    std::vector<TagKeyFunction> tagKeys;
    std::vector<std::string> tagNames;
    std::vector<std::string> indexNotices;

    struct TagKey {
        bool in = false; // the FOR condition takes the record in
        std::string key;
        bool operator==(const TagKey&) const = default;
    };
    using RecordKeys = std::vector<TagKey>;

    bool keepsIndex() const { return index && !tagKeys.empty() && !readOnly; }

    RecordKeys keysOf(const char* record) const {
        RecordKeys out(tagKeys.size());
        const std::vector<TagInfo>& tags = index->tags();
        for (size_t i = 0; i < tagKeys.size(); ++i) {
            TagKey& k = out[i];
            k.in = tagKeys[i].key(record, k.key);
            if (!k.in) {
                k.key.clear();
                continue;
            }
            const size_t length = size_t(tags[i].keyLength);
            if (k.key.size() != length) {
                if (tagKeys[i].keyType != 'C' || k.key.size() > length)
                    fail(DbfError::Kind::Invalid, "the key of tag " + tags[i].name + " has " + std::to_string(k.key.size())
                                                      + " bytes where the tag's keys have " + std::to_string(length));
                k.key.resize(length, ' ');
            }
        }
        return out;
    }

    // The index file's lock, taken after the table's record or header lock and let go before it.
    struct IndexLock {
        Impl* d = nullptr;
        bool held = false;
        void take() {
            if (!d->index->lock(kAppendLockTimeoutMs))
                d->fail(DbfError::Kind::InUse, "its index file " + d->index->displayName()
                                                   + " is in use by another user; the record was not written");
            held = true;
            std::vector<std::string> names;
            for (const TagInfo& t : d->index->tags())
                names.push_back(t.name);
            if (names != d->tagNames)
                d->fail(DbfError::Kind::InUse, "another user changed the tags of its index file "
                                                   + d->index->displayName()
                                                   + "; open the table again before changing it");
        }
        ~IndexLock() {
            if (!held)
                return;
            try {
                d->index->unlock();
            } catch (const DbfError&) {
                // a failed change reports its own failure
            }
        }
    };

    std::string showKey(const std::string& key, char type) const {
        if (type != 'C')
            return "";
        std::string t = key;
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        return " \"" + t + "\"";
    }

    // A candidate tag takes each key once: a key another record holds refuses the change
    // before anything is written.
    void checkCandidates(const RecordKeys* before, const RecordKeys& after, uint32_t recno) {
        const std::vector<TagInfo>& tags = index->tags();
        for (size_t i = 0; i < after.size(); ++i) {
            if (!tags[i].candidate() || !after[i].in)
                continue;
            if (before && (*before)[i].in && (*before)[i].key == after[i].key)
                continue;
            const auto holder = index->find(tags[i].name, after[i].key);
            if (holder && holder->recno != recno)
                fail(DbfError::Kind::DuplicateKey,
                     "record " + std::to_string(holder->recno) + " already has the key" + showKey(after[i].key, tagKeys[i].keyType)
                         + " of tag " + tags[i].name + ", which takes each key once; the record was not written");
        }
    }

    // Moves the record's entries in every tag whose key or FOR result changed.
    void applyKeys(const RecordKeys* before, const RecordKeys& after, uint32_t recno) {
        if (detail::afterTableWriteHook)
            detail::afterTableWriteHook();
        const std::vector<TagInfo>& tags = index->tags();
        for (size_t i = 0; i < after.size(); ++i) {
            const TagKey* b = before ? &(*before)[i] : nullptr;
            const TagKey& a = after[i];
            if (b && *b == a)
                continue;
            // The record is written by now: a tag that cannot take the change is reported, and
            // the other tags still get theirs.
            try {
                if (b && b->in && !index->remove(tags[i].name, b->key, recno) && !tags[i].unique())
                    indexNotices.push_back("Tag " + tags[i].name + " of " + index->displayName() + " did not hold record "
                                           + std::to_string(recno)
                                           + " under its old key: the index was out of date; rebuild it to mend it.");
                if (a.in)
                    index->insert(tags[i].name, a.key, recno);
            } catch (const DbfError& e) {
                indexNotices.push_back("Record " + std::to_string(recno) + " was saved, but tag " + tags[i].name + " of "
                                       + index->displayName() + " could not take the change (" + e.what()
                                       + "); rebuild the index to mend it.");
            }
        }
    }

    std::string attachIndex(const TableFile& table, const fs::path& cdx, const TagKeySupplier& keys, bool forReading) {
        const std::string file = cdx.filename().string();
        try {
            index = CompoundIndex::open(cdx, !forReading);
        } catch (const DbfError& e) {
            return "opened for reading only because its structural index file (" + file + ") cannot be read: " + e.what();
        }
        auto refuse = [&](const TagInfo& tag, const std::string& why) {
            tagKeys.clear();
            tagNames.clear();
            if (!forReading) {
                try {
                    index = CompoundIndex::open(cdx, false);
                } catch (const DbfError&) {
                    index.reset();
                }
            }
            return "opened for reading only because tag " + tag.name + " of its structural index file (" + file
                + ") cannot be kept up to date: " + why;
        };
        const std::vector<TagInfo> tags = index->tags();
        for (const TagInfo& tag : tags) {
            const std::string problem = tag.maintenanceProblem();
            if (!problem.empty())
                return refuse(tag, problem);
            TagKeyFunction f;
            std::string why;
            if (!keys(table, tag, f, why) || !f.key)
                return refuse(tag, why.empty() ? "its key expression cannot be evaluated" : why);
            if (std::string("CNDIL").find(f.keyType) == std::string::npos)
                return refuse(tag, "its key type is not one this program can index");
            index->setKeyType(tag.name, f.keyType);
            tagKeys.push_back(std::move(f));
            tagNames.push_back(tag.name);
        }
        return {};
    }

    // Every record's entry of every tag, as the tag should hold them.
    std::vector<std::vector<IndexEntry>> expectedEntries() {
        std::vector<std::vector<IndexEntry>> out(tagKeys.size());
        cache->invalidate();
        std::vector<char> record(header.recordLength);
        for (uint32_t r = 1; r <= count; ++r) {
            cache->read(r, count, record.data());
            const RecordKeys keys = keysOf(record.data());
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i].in)
                    out[i].push_back({keys[i].key, r});
        }
        return out;
    }

    // Writes a record over its old bytes, waiting for readers of it in the middle of their read
    // (see recordCopyLockOffset). An append needs no such wait: its bytes are copied before the
    // file's size takes them in, and readers count records from that size.
    void rewriteRecord(uint32_t recno, const char* buffer) {
        std::optional<detail::ScopedLock> copying;
        if (mode == OpenMode::Shared) {
            copying.emplace(file.fd(), detail::recordCopyLockOffset(recno), 1, detail::LockType::Exclusive,
                            kCopyLockTimeoutMs, name);
            if (!copying->held())
                fail(DbfError::Kind::InUse, "record " + std::to_string(recno)
                                                + " is being read by another user that does not finish; it was not written");
        }
        if (detail::whileRecordCopyLockedHook)
            detail::whileRecordCopyLockedHook(recno);
        file.writeAt(recordOffset(recno), buffer, header.recordLength);
        ++recordsWritten;
    }

    uint64_t dataStart() const { return header.headerLength; }
    uint64_t recordOffset(uint32_t recno) const { return dataStart() + uint64_t(recno - 1) * header.recordLength; }

    [[noreturn]] void fail(DbfError::Kind kind, const std::string& what) const { throw DbfError(kind, name, what); }

    void requireWritable() const {
        if (readOnly)
            fail(DbfError::Kind::ReadOnly, "the table cannot be changed: " + readOnlyReason);
    }

    // Where the records end. The count comes from the file size, so that a peer's append
    // whose header write was lost stays visible, but the data ends at an end-of-file byte
    // standing where a record's deletion flag would be (what other readers stop at), and a
    // tail shorter than a record (a doubled end-of-file byte, an append cut short by a crash
    // or a full disk, or one in progress) is no record: reads ignore it and the next append
    // writes over it.
    struct Extent {
        uint32_t records = 0;
        uint64_t tail = 0;    // bytes after the last record
        bool partial = false; // the tail is the start of a record, not an end-of-file byte
    };

    // The last scan for an end-of-file byte among the records beyond the header count; the
    // usual file (count right, one end-of-file byte) needs none.
    mutable uint64_t scannedSize = UINT64_MAX;
    mutable uint32_t scannedStored = 0;
    mutable Extent scanned;

    Extent extentOf(uint64_t size, uint32_t stored) const {
        if (size < dataStart())
            fail(DbfError::Kind::Damaged, "the file (" + std::to_string(size) + " bytes) is shorter than its header ("
                                              + std::to_string(header.headerLength) + " bytes)");
        if (size == scannedSize && stored == scannedStored)
            return scanned;
        const uint64_t data = size - dataStart();
        const uint64_t whole = data / header.recordLength;
        if (whole > 0xFFFFFFF0ULL)
            fail(DbfError::Kind::Damaged, "the file holds more records than a table can");
        uint64_t end = whole;
        const uint64_t length = header.recordLength;
        std::vector<char> chunk;
        for (uint64_t r = std::min<uint64_t>(stored, whole) + 1; r <= whole && end == whole;) {
            const uint64_t n = std::min<uint64_t>(whole - r + 1, std::max<uint64_t>(1, (256 * 1024) / length));
            chunk.resize(static_cast<size_t>(n * length));
            const size_t got = file.readAt(recordOffset(static_cast<uint32_t>(r)), chunk.data(), chunk.size());
            for (uint64_t i = 0; i < n && i * length < got; ++i)
                if (chunk[static_cast<size_t>(i * length)] == detail::kEndOfFile) {
                    end = r + i - 1;
                    break;
                }
            r += n;
        }
        Extent e;
        e.records = static_cast<uint32_t>(end);
        e.tail = data - end * length;
        if (e.tail > 0) {
            char first = 0;
            e.partial = file.readAt(recordOffset(e.records + 1), &first, 1) == 1 && first != detail::kEndOfFile;
        }
        scannedSize = size;
        scannedStored = stored;
        scanned = e;
        return e;
    }

    uint32_t readHeaderCount() const {
        char buf[4];
        file.readExactAt(4, buf, 4, "the header");
        return getLE32(buf);
    }

    Extent currentExtent() const { return extentOf(file.size(), readHeaderCount()); }

    void writeHeaderCount(uint32_t n) {
        char buf[7];
        detail::putHeaderDate(buf, QDate::currentDate());
        putLE32(buf + 3, n);
        file.writeAt(1, buf, sizeof buf);
        header.recordCount = n;
        noteDate();
    }

    // Brings `count` up to date with the file. With `repair`, where the table may be written
    // and nobody is appending: a header count that disagrees with the records is rewritten,
    // and a record cut short at the end (a crash mid-append) is cut off, every whole record kept.
    uint32_t refresh(bool repair) {
        cache->invalidate();
        const uint32_t stored = readHeaderCount();
        Extent e = extentOf(file.size(), stored);
        count = e.records;
        if (repair && !readOnly && (stored != e.records || e.partial)) {
            // Whoever holds the header lock is appending and will write the count itself.
            if (lockHeader(kRepairLockTimeoutMs)) {
                try {
                    e = currentExtent();
                    if (e.partial) {
                        const uint64_t end = recordOffset(e.records + 1);
                        file.truncate(end);
                        file.writeAt(end, &detail::kEndOfFile, 1);
                        e = currentExtent();
                    }
                    if (readHeaderCount() != e.records)
                        writeHeaderCount(e.records);
                } catch (...) {
                    unlockHeader();
                    throw;
                }
                unlockHeader();
                count = e.records;
            }
        }
        header.recordCount = count;
        return count;
    }

    void touchDate() {
        if (dateWritten)
            return;
        char buf[3];
        detail::putHeaderDate(buf, QDate::currentDate());
        file.writeAt(1, buf, sizeof buf);
        noteDate();
    }

    void noteDate() {
        const QDate today = QDate::currentDate();
        header.year = today.year();
        header.month = today.month();
        header.day = today.day();
        dateWritten = true;
    }

    void checkRecno(uint32_t recno) const {
        if (recno == 0 || recno > count)
            fail(DbfError::Kind::Invalid,
                 "record " + std::to_string(recno) + " does not exist (the table has " + std::to_string(count) + ")");
    }

    // Writes the memos to fresh blocks, points the record's memo fields at them and hands the
    // record to `write`, all under the memo file's lock; when anything fails before the record
    // reached the file the memo file is cut back to where it stood, so that nothing of a
    // refused write stays behind.
    template <class Write>
    void withMemos(char* record, const MemoWrites& memos, Write write) {
        if (!memo)
            fail(DbfError::Kind::Invalid, "the table has no memo file");
        if (!memo->lock(kAppendLockTimeoutMs))
            fail(DbfError::Kind::InUse, "the memo file is in use by another user; the record was not written");
        struct Unlock {
            MemoFile* m;
            ~Unlock() { m->unlock(); }
        } unlock{memo.get()};
        const MemoFile::Mark mark = memo->mark();
        const uint64_t writtenBefore = recordsWritten;
        try {
            for (const auto& [field, bytes] : memos) {
                if (field < 0 || size_t(field) >= fields.size() || !detail::isMemoType(fields[size_t(field)]))
                    fail(DbfError::Kind::Invalid, "field " + std::to_string(field) + " is not a memo field");
                codec::writeMemoBlock(record, fields[size_t(field)], memo->write(bytes, kAppendLockTimeoutMs));
            }
            write(static_cast<const char*>(record));
        } catch (...) {
            // Once the record is in the file (its index failed after), it points at the new
            // blocks: cut off, they would go to the next memo written, another record's.
            if (recordsWritten == writtenBefore) {
                try {
                    memo->rollback(mark);
                } catch (const DbfError&) {
                    // the first failure is the one to report
                }
            }
            throw;
        }
    }

    bool lockHeader(int timeoutMs) {
        if (mode == OpenMode::Exclusive)
            return true;
        if (headerLockDepth == 0
            && !detail::lockWithRetry(file.fd(), detail::kHeaderLockOffset, 1, detail::LockType::Exclusive, timeoutMs, name))
            return false;
        ++headerLockDepth;
        return true;
    }

    void unlockHeader() {
        if (mode == OpenMode::Exclusive || headerLockDepth == 0)
            return;
        if (--headerLockDepth == 0)
            detail::unlock(file.fd(), detail::kHeaderLockOffset, 1);
    }
};

TableFile::TableFile() : d(std::make_unique<Impl>()) {}
TableFile::~TableFile() = default;

std::unique_ptr<TableFile> TableFile::open(const fs::path& requested, OpenMode mode, bool readOnly) {
    return open(requested, mode, readOnly, TagKeySupplier());
}

std::unique_ptr<TableFile> TableFile::open(const fs::path& requested, OpenMode mode, bool readOnly,
                                           const TagKeySupplier& keys) {
    const fs::path path = resolveTablePath(requested);
    std::unique_ptr<TableFile> t(new TableFile());
    Impl& d = *t->d;
    d.path = path;
    d.name = path.string();
    d.mode = mode;

    // Keep a writable descriptor where the file allows it even for reading only: an exclusive
    // open needs it for its write lock.
    int err = 0;
    if (!d.file.tryOpen(path, O_RDWR, err)) {
        if (err != EACCES && err != EROFS && err != EPERM)
            throw DbfError(DbfError::Kind::Io, d.name, std::string("cannot open the table: ") + std::strerror(err));
        if (!d.file.tryOpen(path, O_RDONLY, err))
            throw DbfError(DbfError::Kind::Io, d.name, std::string("cannot open the table: ") + std::strerror(err));
        if (!readOnly)
            d.readOnlyReason = "opened for reading only because the file may not be written";
        readOnly = true;
    }
    if (readOnly && d.readOnlyReason.empty())
        d.readOnlyReason = "opened for reading only";
    d.readOnly = readOnly;

    // Reading rights alone give no write lock; a read lock on the whole file still keeps
    // every writer out (but does not notice other shared opens).
    const bool exclusiveLock = mode == OpenMode::Exclusive;
    const bool locked = exclusiveLock
        ? detail::lockWithRetry(d.file.fd(), 0, 0, d.file.writable() ? detail::LockType::Exclusive : detail::LockType::Shared,
                                kOpenLockTimeoutMs, d.name)
        : detail::lockWithRetry(d.file.fd(), kOpenMarkerOffset, 1, detail::LockType::Shared, kOpenLockTimeoutMs, d.name);
    if (!locked)
        throw DbfError(DbfError::Kind::InUse, d.name,
                       exclusiveLock ? "the table is in use by another user and cannot be opened exclusively"
                                     : "the table is opened exclusively by another user");

    const uint64_t size = d.file.size();
    std::vector<char> head(static_cast<size_t>(std::min<uint64_t>(size, 65536 + 64)));
    d.file.readAt(0, head.data(), head.size());
    detail::TableLayout layout = detail::parseHeader(head.data(), head.size(), size, d.name);
    d.header = layout.info;
    d.fields = std::move(layout.fields);
    d.systemFields = std::move(layout.systemFields);
    d.codePage = &CodePage::forHeaderByte(d.header.codePageByte);
    d.memoFields = hasMemoField(d.fields);
    d.appendBuffer.resize(size_t(d.header.recordLength) + 1);
    d.cache = std::make_unique<detail::RecordCache>(d.file, d.dataStart(), d.header.recordLength);
    d.cache->waitForWriters(mode == OpenMode::Shared);

    // Another program's structural index would go stale if we changed records.
    fs::path cdx = detail::companionFile(path, ".cdx");
    fs::path mdx = detail::companionFile(path, ".mdx");
    fs::path single = detail::companionFile(path, ".idx");
    if (single.empty())
        single = detail::companionFile(path, ".ntx");
    std::string indexReason;
    if (!mdx.empty())
        indexReason = "opened for reading only because it has a production index file (" + mdx.filename().string()
            + ") that this program does not keep up to date";
    else if (!single.empty())
        indexReason = "opened for reading only because it has an index file (" + single.filename().string()
            + ") that this program does not keep up to date";
    if (!cdx.empty()) {
        if (keys && indexReason.empty())
            indexReason = d.attachIndex(*t, cdx, keys, d.readOnly);
        else if (indexReason.empty())
            indexReason = "opened for reading only because it has a structural index file (" + cdx.filename().string()
                + ") that this program does not keep up to date";
    } else if (indexReason.empty() && (d.header.tableFlags & 0x01))
        indexReason = "opened for reading only because its header flags a structural index file that this program "
                      "does not keep up to date";
    if (!indexReason.empty()) {
        d.readOnly = true;
        d.readOnlyReason = indexReason;
    }

    if (d.memoFields) {
        fs::path memoPath = findMemo(path, d.header.version);
        if (memoPath.empty())
            throw DbfError(DbfError::Kind::Damaged, d.name, "the table has memo fields but its memo file is missing");
        d.memo = std::make_unique<MemoFile>(memoPath, memoFormatFor(d.header.version, memoPath), !d.readOnly);
    }

    d.refresh(/*repair=*/true);
    return t;
}

void TableFile::create(const fs::path& path, const FieldList& fieldsIn, const CreateOptions& options) {
    const std::string name = path.string();
    FieldList fields = fieldsIn;
    QByteArray header = detail::buildHeader(fields, options, name);
    const bool memo = hasMemoField(fields);

    // The shared folder is matched without regard to case, so a table that differs only in
    // case already exists for every user of the folder.
    fs::path existing = detail::findIgnoringCase(path.parent_path(), path.filename().string());
    if (!existing.empty())
        throw DbfError(DbfError::Kind::Invalid, name, "the table already exists");
    fs::path memoPath;
    if (memo) {
        fs::path found = detail::companionFile(path, ".fpt");
        if (!found.empty())
            throw DbfError(DbfError::Kind::Invalid, found.string(), "a memo file of that name already exists");
        memoPath = path.parent_path() / (path.stem().string() + ".fpt");
    }

    fs::path indexPath;
    if (!options.indexTags.empty()) {
        fs::path found = detail::companionFile(path, ".cdx");
        if (!found.empty())
            throw DbfError(DbfError::Kind::Invalid, found.string(), "an index file of that name already exists");
        indexPath = path.parent_path() / (path.stem().string() + ".cdx");
        header[28] = static_cast<char>(header[28] | 0x01);
    }

    detail::PosixFile file(path, O_RDWR | O_CREAT | O_EXCL);
    bool memoMade = false;
    try {
        header.append(detail::kEndOfFile);
        file.writeAt(0, header.constData(), static_cast<size_t>(header.size()));
        if (memo) {
            MemoFile::createFpt(memoPath, options.memoBlockSize);
            memoMade = true;
        }
        if (!indexPath.empty())
            CompoundIndex::create(indexPath, options.indexTags);
    } catch (...) {
        file.close();
        std::error_code ec;
        fs::remove(path, ec);
        if (memoMade)
            fs::remove(memoPath, ec);
        throw;
    }
}

void TableFile::drop(const fs::path& requested) {
    const fs::path path = resolveTablePath(requested);
    std::error_code ec;
    detail::PosixFile probe;
    if (fs::exists(path, ec)) {
        // Refuse while anyone else has the table open (their open marker, exclusive lock or
        // record locks show it): their next read would fail. The lock is held until the
        // files are gone.
        int err = 0;
        if (!probe.tryOpen(path, O_RDWR, err) && !probe.tryOpen(path, O_RDONLY, err))
            throw DbfError(DbfError::Kind::Io, path.string(), std::string("cannot open the table: ") + std::strerror(err));
        const bool free = probe.writable() ? detail::tryLock(probe.fd(), 0, 0, detail::LockType::Exclusive, probe.name())
                                           : !detail::lockedByOthers(probe.fd(), 0, 0, probe.name());
        if (!free)
            throw DbfError(DbfError::Kind::InUse, path.string(), "the table is in use and cannot be removed");
    }
    std::vector<fs::path> files;
    if (fs::exists(path, ec))
        files.push_back(path);
    for (const char* ext : {".fpt", ".dbt"}) {
        fs::path p = detail::companionFile(path, ext);
        if (!p.empty())
            files.push_back(p);
    }
    for (const char* ext : kIndexExtensions) {
        fs::path p = detail::companionFile(path, ext);
        if (!p.empty())
            files.push_back(p);
    }
    for (const fs::path& p : files) {
        if (!fs::remove(p, ec) && ec)
            throw DbfError(DbfError::Kind::Io, p.string(), "cannot remove the file: " + ec.message());
    }
}

void TableFile::copyWithoutMemos(const fs::path& source, const fs::path& target) {
    auto src = open(source, OpenMode::Shared, /*readOnly=*/true);
    FieldList kept;
    for (const FieldDef& f : src->fields())
        if (!detail::isMemoType(f))
            kept.push_back(f);
    if (kept.empty())
        throw DbfError(DbfError::Kind::Invalid, src->d->name, "the table has only memo fields; there is nothing to copy");
    for (const FieldDef& f : kept)
        if (f.type == FieldType::Character && f.length > 254)
            throw DbfError(DbfError::Kind::Invalid, src->d->name,
                           "field " + f.name + " is wider than a new table's character field can be");

    CreateOptions options;
    // The record bytes are copied as they are, so the copy must name the same code page.
    options.codePageByte = src->header().codePageByte;
    create(target, kept, options);
    try {
        auto dst = open(target, OpenMode::Exclusive);
        const FieldList& out = dst->fields();
        const uint32_t n = src->recordCount();
        const int inLength = src->header().recordLength;
        const int outLength = dst->header().recordLength;
        std::vector<char> in(static_cast<size_t>(inLength));
        std::vector<int> fromOffset;
        for (const FieldDef& f : out)
            fromOffset.push_back(src->fields()[static_cast<size_t>(src->fieldIndex(f.name))].offset);
        // Records go out in large writes; the count is written once at the end.
        constexpr size_t kChunk = 256 * 1024;
        const size_t perChunk = std::max<size_t>(1, kChunk / static_cast<size_t>(outLength));
        std::vector<char> chunk(perChunk * static_cast<size_t>(outLength) + 1);
        uint64_t at = dst->d->dataStart();
        size_t filled = 0;
        for (uint32_t recno = 1; recno <= n; ++recno) {
            src->readRecord(recno, in.data());
            char* rec = chunk.data() + filled * static_cast<size_t>(outLength);
            rec[0] = in[0];
            for (size_t i = 0; i < out.size(); ++i)
                std::memcpy(rec + out[i].offset, in.data() + fromOffset[i], static_cast<size_t>(out[i].length));
            if (++filled == perChunk || recno == n) {
                chunk[filled * static_cast<size_t>(outLength)] = detail::kEndOfFile;
                dst->d->file.writeAt(at, chunk.data(), filled * static_cast<size_t>(outLength) + 1);
                at += filled * static_cast<uint64_t>(outLength);
                filled = 0;
            }
        }
        dst->d->writeHeaderCount(n);
        dst->flush();
    } catch (...) {
        std::error_code ec;
        fs::remove(target, ec);
        throw;
    }
}

fs::path TableFile::memoPathFor(const fs::path& tablePath) {
    const fs::path path = resolveTablePath(tablePath);
    uint8_t version = 0x30;
    try {
        detail::PosixFile f(path, O_RDONLY);
        char v = 0;
        if (f.readAt(0, &v, 1) == 1)
            version = static_cast<uint8_t>(v);
    } catch (const DbfError&) {
        // no table (yet): look for either kind
    }
    return findMemo(path, version);
}

const fs::path& TableFile::path() const { return d->path; }
std::string TableFile::displayName() const { return d->path.filename().string(); }
const HeaderInfo& TableFile::header() const { return d->header; }
const FieldList& TableFile::fields() const { return d->fields; }

int TableFile::fieldIndex(std::string_view name) const {
    const std::string wanted = detail::lowerAscii(std::string(name));
    for (size_t i = 0; i < d->fields.size(); ++i)
        if (detail::lowerAscii(d->fields[i].name) == wanted)
            return static_cast<int>(i);
    return -1;
}

const CodePage& TableFile::codePage() const { return *d->codePage; }
bool TableFile::readOnly() const { return d->readOnly; }
const std::string& TableFile::readOnlyReason() const { return d->readOnlyReason; }
OpenMode TableFile::mode() const { return d->mode; }
bool TableFile::hasMemo() const { return d->memoFields; }

uint32_t TableFile::recordCount() { return d->refresh(/*repair=*/true); }
uint32_t TableFile::refreshCount() { return d->refresh(/*repair=*/false); }

void TableFile::readRecord(uint32_t recno, char* buffer) const {
    d->checkRecno(recno);
    d->cache->read(recno, d->count, buffer);
}

const char* TableFile::recordView(uint32_t recno) const {
    d->checkRecno(recno);
    return d->cache->view(recno, d->count);
}

QByteArray TableFile::readRecord(uint32_t recno) const {
    QByteArray out(d->header.recordLength, Qt::Uninitialized);
    readRecord(recno, out.data());
    return out;
}

void TableFile::writeRecord(uint32_t recno, const char* buffer) {
    d->requireWritable();
    d->checkRecno(recno);
    if (!d->keepsIndex()) {
        d->rewriteRecord(recno, buffer);
        d->cache->update(recno, buffer);
        d->touchDate();
        return;
    }
    // The old keys come from the record as it stands in the file (the caller holds its
    // lock), the new ones from the buffer; all are built before anything is written.
    std::vector<char> old(d->header.recordLength);
    d->file.readExactAt(d->recordOffset(recno), old.data(), old.size(), "record " + std::to_string(recno));
    const Impl::RecordKeys before = d->keysOf(old.data());
    const Impl::RecordKeys after = d->keysOf(buffer);
    if (before == after) {
        d->rewriteRecord(recno, buffer);
        d->cache->update(recno, buffer);
        d->touchDate();
        return;
    }
    Impl::IndexLock lock{d.get()};
    lock.take();
    d->checkCandidates(&before, after, recno);
    d->rewriteRecord(recno, buffer);
    d->cache->update(recno, buffer);
    d->touchDate();
    d->applyKeys(&before, after, recno);
}

void TableFile::writeRecord(uint32_t recno, char* buffer, const MemoWrites& memos) {
    d->requireWritable();
    d->checkRecno(recno);
    if (memos.empty()) {
        writeRecord(recno, buffer);
        return;
    }
    d->withMemos(buffer, memos, [&](const char* record) { writeRecord(recno, record); });
}

uint32_t TableFile::appendRecord(const char* buffer) {
    d->requireWritable();
    const Impl::RecordKeys keys = d->keepsIndex() ? d->keysOf(buffer) : Impl::RecordKeys();
    if (!d->lockHeader(kAppendLockTimeoutMs))
        d->fail(DbfError::Kind::InUse, "the table is in use by another user; the record was not added");
    struct Unlock {
        Impl* d;
        ~Unlock() { d->unlockHeader(); }
    } unlock{d.get()};

    // Recount under the lock: others may have appended since we last looked. The header's
    // date and count are read once: they are also what a failed append puts back.
    const uint64_t size = d->file.size();
    char head[7];
    d->file.readExactAt(1, head, sizeof head, "the header");
    const Impl::Extent e = d->extentOf(size, getLE32(head + 3));
    if (e.records >= 0xFFFFFFF0U)
        d->fail(DbfError::Kind::Invalid, "the table is full");
    const uint32_t recno = e.records + 1;
    const uint64_t at = d->recordOffset(recno);
    const size_t length = d->header.recordLength;
    std::memcpy(d->appendBuffer.data(), buffer, length);
    d->appendBuffer[length] = detail::kEndOfFile;

    // What the append writes over (the end-of-file byte, a tail left by a crash), so that a
    // failed append leaves the file as it found it.
    std::vector<char> before(static_cast<size_t>(std::min<uint64_t>(size - at, length + 1)));
    if (e.tail == 1 && !e.partial)
        before[0] = detail::kEndOfFile;
    else
        d->file.readAt(at, before.data(), before.size());
    Impl::IndexLock indexLock{d.get()};
    if (d->keepsIndex()) {
        indexLock.take();
        d->checkCandidates(nullptr, keys, 0);
    }
    try {
        d->file.writeAt(at, d->appendBuffer.data(), d->appendBuffer.size());
        d->writeHeaderCount(recno);
    } catch (const DbfError&) {
        try {
            if (d->file.size() > size)
                d->file.truncate(size);
            d->file.writeAt(at, before.data(), before.size());
            d->file.writeAt(1, head, sizeof head);
        } catch (const DbfError&) {
            // the failure of the append is the one to report
        }
        d->cache->invalidate();
        d->scannedSize = UINT64_MAX;
        throw;
    }
    ++d->recordsWritten;
    d->count = recno;
    // What the file now holds, so that the next append need not look again.
    d->scannedSize = std::max<uint64_t>(size, at + length + 1);
    d->scannedStored = recno;
    d->scanned = Impl::Extent{recno, d->scannedSize - at - length, false};
    if (d->scanned.tail > 1)
        d->scannedSize = UINT64_MAX; // junk beyond the new end: look again next time
    if (indexLock.held)
        d->applyKeys(nullptr, keys, recno);
    return recno;
}

uint32_t TableFile::appendRecord(char* buffer, const MemoWrites& memos) {
    d->requireWritable();
    if (memos.empty())
        return appendRecord(buffer);
    // The header lock first, as every append takes it, then the memo file's.
    if (!d->lockHeader(kAppendLockTimeoutMs))
        d->fail(DbfError::Kind::InUse, "the table is in use by another user; the record was not added");
    struct Unlock {
        Impl* d;
        ~Unlock() { d->unlockHeader(); }
    } unlock{d.get()};
    uint32_t recno = 0;
    d->withMemos(buffer, memos, [&](const char* record) { recno = appendRecord(record); });
    return recno;
}

uint32_t TableFile::appendRecords(const char* buffer, uint32_t count) {
    if (count == 1)
        return appendRecord(buffer);
    d->requireWritable();
    std::vector<Impl::RecordKeys> keys;
    if (d->keepsIndex()) {
        for (uint32_t i = 0; i < count; ++i)
            keys.push_back(d->keysOf(buffer + size_t(i) * d->header.recordLength));
        // Two records of one batch with the same candidate key are refused as one with a key already held.
        const std::vector<TagInfo>& tags = d->index->tags();
        for (size_t t = 0; t < tags.size(); ++t) {
            if (!tags[t].candidate())
                continue;
            std::set<std::string> seen;
            for (uint32_t i = 0; i < count; ++i)
                if (keys[i][t].in && !seen.insert(keys[i][t].key).second)
                    d->fail(DbfError::Kind::DuplicateKey, "two of the new records have the same key of tag " + tags[t].name
                                                              + ", which takes each key once; the records were not added");
        }
    }
    if (!d->lockHeader(kAppendLockTimeoutMs))
        d->fail(DbfError::Kind::InUse, "the table is in use by another user; the records were not added");
    struct Unlock {
        Impl* d;
        ~Unlock() { d->unlockHeader(); }
    } unlock{d.get()};

    const uint64_t size = d->file.size();
    const Impl::Extent e = d->extentOf(size, d->readHeaderCount());
    if (count == 0)
        return e.records + 1;
    if (uint64_t(e.records) + count >= 0xFFFFFFF0ULL)
        d->fail(DbfError::Kind::Invalid, "the table is full");
    const uint32_t first = e.records + 1;
    const uint64_t at = d->recordOffset(first);
    const size_t bytes = size_t(count) * d->header.recordLength;
    std::vector<char> out(bytes + 1);
    std::memcpy(out.data(), buffer, bytes);
    out[bytes] = detail::kEndOfFile;

    // As for one record: a failed append leaves the file as it found it.
    std::vector<char> before(static_cast<size_t>(std::min<uint64_t>(size - at, d->header.recordLength + 1)));
    d->file.readAt(at, before.data(), before.size());
    char head[7];
    d->file.readExactAt(1, head, sizeof head, "the header");
    const uint32_t last = first + count - 1;
    Impl::IndexLock indexLock{d.get()};
    if (!keys.empty()) {
        indexLock.take();
        for (const Impl::RecordKeys& k : keys)
            d->checkCandidates(nullptr, k, 0);
    }
    try {
        d->file.writeAt(at, out.data(), out.size());
        d->writeHeaderCount(last);
    } catch (const DbfError&) {
        try {
            if (d->file.size() > size)
                d->file.truncate(size);
            d->file.writeAt(at, before.data(), before.size());
            d->file.writeAt(1, head, sizeof head);
        } catch (const DbfError&) {
            // the failure of the append is the one to report
        }
        d->cache->invalidate();
        throw;
    }
    d->count = last;
    for (uint32_t i = 0; i < keys.size(); ++i)
        d->applyKeys(nullptr, keys[i], first + i);
    return first;
}

QByteArray TableFile::blankRecord() const {
    QByteArray rec(d->header.recordLength, ' ');
    auto zero = [&rec](const FieldDef& f) { std::memset(rec.data() + f.offset, 0, static_cast<size_t>(f.length)); };
    for (const FieldDef& f : d->fields) {
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::Currency:
        case FieldType::DateTime:
            zero(f);
            break;
        case FieldType::Double:
        case FieldType::Memo:
        case FieldType::General:
            if (f.length != 10) // a binary number or block pointer; 10 is a blank block number
                zero(f);
            break;
        default:
            break;
        }
    }
    for (const FieldDef& f : d->systemFields)
        zero(f);
    return rec;
}

QByteArray TableFile::readMemo(uint32_t block) const {
    if (!d->memo) {
        if (block == 0)
            return {};
        d->fail(DbfError::Kind::Invalid, "the table has no memo file");
    }
    return d->memo->read(block);
}

uint32_t TableFile::writeMemo(const QByteArray& data) {
    d->requireWritable();
    if (!d->memo)
        d->fail(DbfError::Kind::Invalid, "the table has no memo file");
    return d->memo->write(data, kAppendLockTimeoutMs);
}

bool TableFile::lockRecord(uint32_t recno, int timeoutMs) {
    d->requireWritable();
    if (recno == 0 || recno >= detail::kHeaderLockOffset)
        d->fail(DbfError::Kind::Invalid, "record " + std::to_string(recno) + " cannot be locked");
    // Whoever locks a record is about to re-read it, and must see what others wrote.
    d->cache->invalidate();
    if (d->mode == OpenMode::Exclusive || d->lockedRecords.count(recno))
        return true;
    if (!detail::lockWithRetry(d->file.fd(), detail::recordLockOffset(recno), 1, detail::LockType::Exclusive, timeoutMs,
                               d->name))
        return false;
    d->lockedRecords.insert(recno);
    return true;
}

void TableFile::unlockRecord(uint32_t recno) {
    if (d->mode == OpenMode::Exclusive || !d->lockedRecords.erase(recno))
        return;
    detail::unlock(d->file.fd(), detail::recordLockOffset(recno), 1);
}

bool TableFile::lockHeader(int timeoutMs) {
    d->requireWritable();
    d->cache->invalidate();
    return d->lockHeader(timeoutMs);
}

void TableFile::unlockHeader() { d->unlockHeader(); }

void TableFile::flush() {
    if (d->readOnly)
        return;
    d->file.sync();
    if (d->memo)
        d->memo->flush();
    if (d->keepsIndex())
        d->index->flush();
}

CompoundIndex* TableFile::structuralIndex() const { return d->index.get(); }

void TableFile::rebuildIndex(std::string_view tag) {
    d->requireWritable();
    if (!d->keepsIndex())
        d->fail(DbfError::Kind::Invalid, "the table has no structural index that this program keeps up to date");
    if (d->mode != OpenMode::Exclusive)
        d->fail(DbfError::Kind::InUse, "the index can only be rebuilt while the table is opened exclusively");
    d->refresh(/*repair=*/false);
    const std::vector<std::vector<IndexEntry>> entries = d->expectedEntries();
    const std::vector<TagInfo>& tags = d->index->tags();
    if (tag.empty()) {
        d->index->rebuildAll(
            [&](const TagInfo& t) {
                for (size_t i = 0; i < tags.size(); ++i)
                    if (tags[i].name == t.name)
                        return entries[i];
                return std::vector<IndexEntry>();
            },
            d->count);
        return;
    }
    const TagInfo* info = d->index->tag(tag);
    if (!info)
        d->fail(DbfError::Kind::Invalid, "its index has no tag " + std::string(tag));
    d->index->rebuildTag(tag, entries[size_t(info - tags.data())], d->count);
}

std::optional<TagDifference> TableFile::checkIndex() {
    if (!d->index || d->tagKeys.empty())
        d->fail(DbfError::Kind::Invalid, "the table has no structural index that this program keeps up to date");
    // Under the index lock no writer is between its record write and its index update.
    Impl::IndexLock lock{d.get()};
    lock.take();
    d->refresh(/*repair=*/false);
    const std::vector<std::vector<IndexEntry>> entries = d->expectedEntries();
    const std::vector<TagInfo> tags = d->index->tags();
    for (size_t i = 0; i < tags.size(); ++i)
        if (auto diff = d->index->compare(tags[i].name, entries[i]))
            return diff;
    return std::nullopt;
}

uint32_t TableFile::recreateIndex(const fs::path& requested, const std::vector<TagDefinition>& tags,
                                  const TagKeySupplier& keys) {
    // Opened without key functions, so the old index file is not read at all.
    std::unique_ptr<TableFile> t = open(requested, OpenMode::Exclusive, false);
    Impl& d = *t->d;
    if (!d.file.writable())
        d.fail(DbfError::Kind::ReadOnly, "the table cannot be changed: the file may not be written");
    for (const char* other : {".mdx", ".idx", ".ntx"})
        if (const fs::path f = detail::companionFile(d.path, other); !f.empty())
            d.fail(DbfError::Kind::Invalid, "it has an index file (" + f.filename().string()
                                                + ") that this program does not keep up to date beside it");
    if (tags.empty())
        d.fail(DbfError::Kind::Invalid, "there are no tags to make its index from");
    fs::path target = detail::companionFile(d.path, ".cdx");
    if (target.empty())
        target = d.path.parent_path() / (d.path.stem().string() + ".cdx");
    // Beside the old file, so that the rename that puts it in place stays on one file system.
    const fs::path fresh = target.parent_path() / (target.filename().string() + ".new");
    std::error_code ec;
    fs::remove(fresh, ec); // left behind by a rebuild that did not finish
    CompoundIndex::create(fresh, tags);
    try {
        d.index = CompoundIndex::open(fresh, true);
        for (const TagInfo& tag : d.index->tags()) {
            TagKeyFunction f;
            std::string why;
            if (!keys(*t, tag, f, why) || !f.key)
                d.fail(DbfError::Kind::Invalid,
                       "tag " + tag.name + " cannot be computed: " + (why.empty() ? "its key expression cannot be evaluated" : why));
            if (std::string("CNDIL").find(f.keyType) == std::string::npos)
                d.fail(DbfError::Kind::Invalid, "tag " + tag.name + " has a key type that this program cannot index");
            d.index->setKeyType(tag.name, f.keyType);
            d.tagKeys.push_back(std::move(f));
            d.tagNames.push_back(tag.name);
        }
        d.refresh(/*repair=*/false);
        const std::vector<std::vector<IndexEntry>> entries = d.expectedEntries();
        const std::vector<TagInfo>& made = d.index->tags();
        d.index->rebuildAll(
            [&](const TagInfo& tag) {
                for (size_t i = 0; i < made.size(); ++i)
                    if (made[i].name == tag.name)
                        return entries[i];
                return std::vector<IndexEntry>();
            },
            d.count);
        d.index->flush();
        d.index.reset();
        d.tagKeys.clear();
        d.tagNames.clear();
        fs::rename(fresh, target, ec);
        if (ec)
            d.fail(DbfError::Kind::Io, "its new index file could not take the place of " + target.filename().string()
                                           + ": " + ec.message());
    } catch (...) {
        d.index.reset();
        fs::remove(fresh, ec);
        throw;
    }
    if (!(d.header.tableFlags & 0x01)) {
        const char flags = static_cast<char>(d.header.tableFlags | 0x01);
        d.file.writeAt(28, &flags, 1);
        d.header.tableFlags = static_cast<uint8_t>(flags);
        d.file.sync();
    }
    return d.count;
}

std::vector<std::string> TableFile::takeIndexNotices() {
    std::vector<std::string> out;
    out.swap(d->indexNotices);
    return out;
}

} // namespace dbf
