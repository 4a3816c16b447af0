#pragma once
// One xBase table file (.dbf) with its memo file (.fpt or .dbt): header, field descriptors,
// fixed-width records with their deletion flag, the end-of-file byte, and the locks that let
// several users share the file.
//
// Sharing follows the usual xBase protocol so other programs can work beside us: writers take
// single-byte locks at high offsets (header and append lock at 0x7FFFFFFE, record n at
// 0x7FFFFFFE - n) as open-file-description locks; readers take none of those and see what others
// append. A record written over its old bytes and a read of it wait for each other only for the
// length of the copy, so that a reader never gets a record half old and half new.

#include "dbf/codepage.h"
#include "dbf/compound_index.h"
#include "dbf/field.h"

#include <QByteArray>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbf {

class MemoFile;
class TableFile;

// What the layer above gives for one tag of a table's structural index: the key's result
// type (C, N, D, I or L) and a function that builds the key of a record from all its bytes
// (deletion flag first) and returns false when the tag's FOR condition leaves the record
// out. Text keys shorter than the tag's key length are padded with blanks.
struct TagKeyFunction {
    char keyType = 'C';
    std::function<bool(const char* record, std::string& key)> key;
};
// Asked at open for every tag of the table's structural index; returns false with `why` set
// when it cannot evaluate the tag's expressions, which leaves the table read-only.
using TagKeySupplier = std::function<bool(const TableFile& table, const TagInfo& tag, TagKeyFunction& keys, std::string& why)>;

enum class OpenMode { Shared, Exclusive };

struct CreateOptions {
    uint8_t version = 0x30;          // 0x30 is the only variant we create
    uint8_t codePageByte = 0x03;     // Windows-1252
    uint32_t memoBlockSize = 64;     // for the companion .fpt
    // Tags of a structural index (.cdx) created with the table, empty; the header flags it.
    std::vector<TagDefinition> indexTags;
};

struct HeaderInfo {
    uint8_t version = 0;
    int year = 0, month = 0, day = 0;    // last update
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    uint8_t tableFlags = 0;              // 0x01 structural index, 0x02 memo, 0x04 database container
    uint8_t codePageByte = 0;
};

class TableFile {
public:
    // Opens an existing table. Throws DbfError naming the file when it is missing, damaged
    // or of an unknown version. `readOnly` opens without write access; a table whose header
    // flags a structural index (or that has a .cdx beside it) is always opened read-only and
    // readOnlyReason() says why.
    static std::unique_ptr<TableFile> open(const std::filesystem::path& path, OpenMode mode = OpenMode::Shared,
                                           bool readOnly = false);
    // The same for a table whose structural index (.cdx) this program keeps current: with a
    // key function for every tag the table may be written, and every append, edit, delete
    // and recall updates the tags under the index file's lock. A tag without one, or one
    // this engine cannot keep (another collation, unknown options), leaves the table
    // read-only and readOnlyReason() names the tag.
    static std::unique_ptr<TableFile> open(const std::filesystem::path& path, OpenMode mode, bool readOnly,
                                           const TagKeySupplier& keys);
    // Creates a new empty table (and its .fpt when a field needs one); fails if it exists.
    // Field offsets are assigned here; names are upper-cased.
    static void create(const std::filesystem::path& path, const FieldList& fields, const CreateOptions& options = {});
    // Removes the table with its memo file and any index files beside it (.cdx, .idx, .mdx, .ntx).
    static void drop(const std::filesystem::path& path);
    // Writes a new table `target` with the source's fields other than memo and general
    // fields, and every record (deleted ones stay marked deleted).
    static void copyWithoutMemos(const std::filesystem::path& source, const std::filesystem::path& target);
    // The companion memo file's path for a table path, found without regard to case; empty when none.
    static std::filesystem::path memoPathFor(const std::filesystem::path& tablePath);

    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const std::filesystem::path& path() const;
    std::string displayName() const;     // the file name, for messages
    const HeaderInfo& header() const;
    const FieldList& fields() const;
    // Index of a field by name without regard to case, -1 when absent.
    int fieldIndex(std::string_view name) const;
    const CodePage& codePage() const;
    bool readOnly() const;
    const std::string& readOnlyReason() const;
    OpenMode mode() const;
    bool hasMemo() const;

    // Record count from the header, refreshed from the file: when the header count
    // disagrees with the file size (another program appended and died before updating
    // the count) the size wins and, where we may write, the header is repaired under the
    // header lock.
    uint32_t recordCount();
    // Re-reads the header count without repairing; cheap, for readers that want to see
    // appends made by others.
    uint32_t refreshCount();

    // Raw record bytes (recordLength bytes, deletion flag first). recno is 1-based.
    // Throws DbfError(Invalid) for a record number out of range, Damaged when short.
    void readRecord(uint32_t recno, char* buffer) const;
    QByteArray readRecord(uint32_t recno) const;
    // The same bytes where the table's read-ahead holds them, without a copy: valid until the
    // next read, write or append through this TableFile. A scan decoding fields in place reads
    // each record once.
    const char* recordView(uint32_t recno) const;
    // Writes a whole record in place. The caller holds the record's lock in shared mode.
    void writeRecord(uint32_t recno, const char* buffer);
    // Memo texts to store with a record: field index and the bytes.
    using MemoWrites = std::vector<std::pair<int, QByteArray>>;
    // The same with new memo texts: each goes to fresh blocks first, then the record that
    // points to them is written, so that a reader sees the old record with its old memos or
    // the new one with its new memos, never a mix. A failure leaves the memo file as it was.
    // The record's memo fields in `buffer` are set to the new blocks.
    void writeRecord(uint32_t recno, char* buffer, const MemoWrites& memos);
    // The append protocol: under the header lock recount from the file size, write the record
    // and the end-of-file byte, then the header count and date. Returns the new record number.
    // A failed append (a full disk) cuts the file back to what it was before it reports.
    uint32_t appendRecord(const char* buffer);
    // The same for a record with memo texts, written as writeRecord() writes them; a failure
    // leaves neither the record nor its memos behind.
    uint32_t appendRecord(char* buffer, const MemoWrites& memos);
    // The same for `count` records laid end to end in `buffer`, written at once; returns the
    // number of the first. A table filled in one go (a selection's result) takes a few writes
    // instead of several system calls per record.
    uint32_t appendRecords(const char* buffer, uint32_t count);
    // A blank record of this layout: spaces, with binary fields zeroed as their types need.
    QByteArray blankRecord() const;

    // Memo access by block number (0 = empty memo).
    QByteArray readMemo(uint32_t block) const;
    // Stores `data` in fresh blocks and returns the first; old blocks are never written over.
    uint32_t writeMemo(const QByteArray& data);

    // Locks, retried for up to `timeoutMs` before giving up. Exclusive opens need none and
    // these then always succeed.
    bool lockRecord(uint32_t recno, int timeoutMs = 2000);
    void unlockRecord(uint32_t recno);
    bool lockHeader(int timeoutMs = 2000);
    void unlockHeader();

    // Forces written bytes to the disk.
    void flush();

    // The structural index kept current with the table; null when there is none or the
    // table was opened without key functions.
    CompoundIndex* structuralIndex() const;
    // Rebuilds one tag (or, with an empty name, the whole index file) from the records.
    // Needs the table opened exclusively; a candidate tag whose key two records share is
    // refused and the file stays as it was.
    void rebuildIndex(std::string_view tag = {});
    // Compares every tag with the records; the first difference, or none.
    std::optional<TagDifference> checkIndex();
    // Writes the structural index (.cdx) of the table at `path` anew with `tags`, each filled
    // from the records, for an index file whose tag directory can no longer be read: the tags
    // it held are then known only to whoever declared them. The table is held exclusively
    // throughout, and the old file is replaced only once the new one is whole, so a failure
    // (a tag the supplier cannot compute, a candidate key twice, a full disk) leaves it as it
    // was. The header gets its structural-index flag. Returns the number of records indexed.
    static uint32_t recreateIndex(const std::filesystem::path& path, const std::vector<TagDefinition>& tags,
                                  const TagKeySupplier& keys);
    // What upkeep found on the way and could not mend (a tag that did not hold a record it
    // should have: it was out of date before this change); each notice is handed out once.
    std::vector<std::string> takeIndexNotices();

private:
    TableFile();
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace detail {
// Test seam: called after a record reached the table file and before the index is updated,
// so a test can end the process in that window.
extern void (*afterTableWriteHook)();
// Test seam: called while a record written over its old bytes holds its copy lock, just before
// the bytes go out, so a test can stand in for a write the kernel has copied part of.
extern void (*whileRecordCopyLockedHook)(uint32_t recno);
} // namespace detail

} // namespace dbf
