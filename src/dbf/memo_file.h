#pragma once
// The memo file beside a table: variable-length texts stored in fixed-size blocks, found
// from a record by block number.
//
//  .fpt   big-endian header: next free block (0-3), block size (6-7); each memo starts a block
//         with a big-endian type (1 = text) and length, then the bytes.
//  .dbt   of version 0x83 tables: 512-byte blocks, the text ends with 0x1A 0x1A terminators,
//         next free block (0-3, LE).
//  .dbt   of version 0x8B tables: block size at 20-21 (LE); each memo block starts with
//         FF FF 08 00 and a little-endian length header that counts those 8 bytes.
//
// Every memo written goes to fresh blocks at the end of the file, under a lock on the memo
// file so that two users never take the same block. A changed memo is never written over its
// old blocks: a reader that holds the record's old version (or a writer killed before it wrote
// the record) still finds the old text there; the old blocks simply become unused.

#include "dbf/posix_file.h"

#include <QByteArray>
#include <cstdint>
#include <filesystem>

namespace dbf {

class MemoFile {
public:
    enum class Format { Fpt, Dbt3, Dbt4 };

    // Creates an empty .fpt; fails when the file exists.
    static void createFpt(const std::filesystem::path& path, uint32_t blockSize);

    // Throws DbfError(Damaged) when the header is impossible.
    MemoFile(const std::filesystem::path& path, Format format, bool writable);

    Format format() const { return format_; }
    uint32_t blockSize() const { return blockSize_; }
    const std::string& name() const { return file_.name(); }

    // The memo at `block`; empty for block 0. Damaged when the block lies outside the file
    // or its header contradicts the file.
    QByteArray read(uint32_t block) const;
    // Stores `data` in fresh blocks and returns the first (0 for empty data). A write that
    // fails (a full disk) cuts the file back to its size before it and then throws.
    uint32_t write(const QByteArray& data, int lockTimeoutMs);
    void flush();

    // The memo file's lock, held across several writes that must be undone together (a new
    // record's memos and the record itself). Nested calls count.
    bool lock(int timeoutMs);
    void unlock();
    // Where the file stood, taken and given back under the lock: rollback() cuts off every
    // block written since mark().
    struct Mark {
        uint64_t size = 0;
        uint32_t nextFree = 0;
    };
    Mark mark() const;
    void rollback(const Mark& m);

private:
    // Bytes a memo of `length` occupies including its block header / end marker.
    uint64_t storedLength(uint64_t length) const;
    uint64_t blocksFor(uint64_t bytes) const { return (bytes + blockSize_ - 1) / blockSize_; }
    void writeBlocks(uint32_t block, const QByteArray& data, uint64_t blocks);
    uint32_t readNextFree() const;
    void writeNextFree(uint32_t next);
    uint64_t currentSize(uint64_t atLeast) const;
    [[noreturn]] void damaged(uint32_t block, const std::string& what) const;

    detail::PosixFile file_;
    Format format_;
    uint32_t blockSize_ = 512;
    mutable uint64_t knownSize_ = 0;
    int lockDepth_ = 0;
};

} // namespace dbf
