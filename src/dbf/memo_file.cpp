#include "dbf/memo_file.h"

#include "dbf/dbf_error.h"
#include "dbf/ofd_lock.h"

#include <cstring>
#include <endian.h>
#include <fcntl.h>
#include <limits>
#include <vector>

namespace dbf {

namespace {

constexpr uint64_t kHeaderSize = 512;
constexpr uint32_t kFptTextType = 1;
const char kDbt4Marker[4] = {'\xFF', '\xFF', '\x08', '\x00'};

uint32_t getBE32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t getLE32(const unsigned char* p) { return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]; }
void putBE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
void putLE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

void MemoFile::createFpt(const std::filesystem::path& path, uint32_t blockSize) {
    if (blockSize == 0 || blockSize > 0xFFFF)
        throw DbfError(DbfError::Kind::Invalid, path.string(), "memo block size must be 1 to 65535 bytes");
    detail::PosixFile f(path, O_RDWR | O_CREAT | O_EXCL);
    unsigned char header[kHeaderSize] = {};
    putBE32(header, static_cast<uint32_t>((kHeaderSize + blockSize - 1) / blockSize));
    header[6] = static_cast<unsigned char>(blockSize >> 8);
    header[7] = static_cast<unsigned char>(blockSize);
    f.writeAt(0, header, sizeof header);
}

MemoFile::MemoFile(const std::filesystem::path& path, Format format, bool writable)
    : file_(path, writable ? O_RDWR : O_RDONLY), format_(format) {
    unsigned char header[kHeaderSize] = {};
    knownSize_ = file_.size();
    if (knownSize_ < 24)
        throw DbfError(DbfError::Kind::Damaged, name(), "the memo file is too short to hold its header");
    file_.readAt(0, header, sizeof header);
    switch (format_) {
    case Format::Fpt:
        blockSize_ = (uint32_t(header[6]) << 8) | header[7];
        if (blockSize_ == 0)
            throw DbfError(DbfError::Kind::Damaged, name(), "the memo file's header gives a block size of 0");
        break;
    case Format::Dbt3:
        blockSize_ = 512;
        break;
    case Format::Dbt4:
        blockSize_ = header[20] | (uint32_t(header[21]) << 8);
        if (blockSize_ == 0)
            blockSize_ = 512;
        break;
    }
}

void MemoFile::damaged(uint32_t block, const std::string& what) const {
    throw DbfError(DbfError::Kind::Damaged, name(), "memo block " + std::to_string(block) + " " + what);
}

uint64_t MemoFile::currentSize(uint64_t atLeast) const {
    // Others append memos while we work, so look at the file again before calling a block
    // past the end.
    if (knownSize_ < atLeast)
        knownSize_ = file_.size();
    return knownSize_;
}

QByteArray MemoFile::read(uint32_t block) const {
    if (block == 0)
        return {};
    const uint64_t offset = uint64_t(block) * blockSize_;
    if (offset < kHeaderSize)
        damaged(block, "lies inside the memo file's header");
    if (currentSize(offset + 1) <= offset)
        damaged(block, "is past the end of the memo file");

    switch (format_) {
    case Format::Fpt:
    case Format::Dbt4: {
        unsigned char head[8];
        if (file_.readAt(offset, head, 8) != 8)
            damaged(block, "is past the end of the memo file");
        uint64_t length;
        if (format_ == Format::Fpt) {
            length = getBE32(head + 4);
        } else {
            if (std::memcmp(head, kDbt4Marker, 4) != 0)
                damaged(block, "does not start a memo");
            length = getLE32(head + 4);
            if (length < 8)
                damaged(block, "has an impossible length");
            length -= 8;
        }
        if (currentSize(offset + 8 + length) < offset + 8 + length)
            damaged(block, "claims " + std::to_string(length) + " bytes, more than the memo file holds");
        if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            damaged(block, "claims an impossible length");
        QByteArray data(static_cast<qsizetype>(length), Qt::Uninitialized);
        if (file_.readAt(offset + 8, data.data(), length) != length)
            damaged(block, "is cut short: the memo file ends first");
        return data;
    }
    case Format::Dbt3: {
        // The text runs to the first end-of-file byte (writers put two 0x1A terminators).
        QByteArray data;
        char chunk[4096];
        uint64_t at = offset;
        for (;;) {
            size_t got = file_.readAt(at, chunk, sizeof chunk);
            if (got == 0)
                damaged(block, "has no end marker before the end of the memo file");
            const void* end = std::memchr(chunk, 0x1A, got);
            if (end) {
                data.append(chunk, static_cast<qsizetype>(static_cast<const char*>(end) - chunk));
                return data;
            }
            data.append(chunk, static_cast<qsizetype>(got));
            at += got;
        }
    }
    }
    return {};
}

uint64_t MemoFile::storedLength(uint64_t length) const {
    switch (format_) {
    case Format::Fpt:
    case Format::Dbt4:
        return length + 8;
    case Format::Dbt3:
        return length + 2;
    }
    return length;
}

uint32_t MemoFile::readNextFree() const {
    unsigned char head[4];
    file_.readExactAt(0, head, 4, "the memo file's header");
    return format_ == Format::Fpt ? getBE32(head) : getLE32(head);
}

void MemoFile::writeNextFree(uint32_t next) {
    unsigned char head[4];
    if (format_ == Format::Fpt)
        putBE32(head, next);
    else
        putLE32(head, next);
    file_.writeAt(0, head, 4);
}

void MemoFile::writeBlocks(uint32_t block, const QByteArray& data, uint64_t blocks) {
    std::vector<char> out(static_cast<size_t>(blocks * blockSize_), '\0');
    auto* head = reinterpret_cast<unsigned char*>(out.data());
    const auto length = static_cast<uint32_t>(data.size());
    size_t at = 0;
    switch (format_) {
    case Format::Fpt:
        putBE32(head, kFptTextType);
        putBE32(head + 4, length);
        at = 8;
        break;
    case Format::Dbt4:
        std::memcpy(head, kDbt4Marker, 4);
        putLE32(head + 4, length + 8);
        at = 8;
        break;
    case Format::Dbt3:
        break;
    }
    std::memcpy(out.data() + at, data.constData(), static_cast<size_t>(data.size()));
    if (format_ == Format::Dbt3) {
        out[at + length] = 0x1A;
        out[at + length + 1] = 0x1A;
    }
    file_.writeAt(uint64_t(block) * blockSize_, out.data(), out.size());
    knownSize_ = std::max(knownSize_, uint64_t(block) * blockSize_ + out.size());
}

bool MemoFile::lock(int timeoutMs) {
    if (lockDepth_ == 0
        && !detail::lockWithRetry(file_.fd(), detail::kHeaderLockOffset, 1, detail::LockType::Exclusive, timeoutMs, name()))
        return false;
    ++lockDepth_;
    return true;
}

void MemoFile::unlock() {
    if (lockDepth_ > 0 && --lockDepth_ == 0)
        detail::unlock(file_.fd(), detail::kHeaderLockOffset, 1);
}

MemoFile::Mark MemoFile::mark() const { return Mark{file_.size(), readNextFree()}; }

void MemoFile::rollback(const Mark& m) {
    if (file_.size() > m.size)
        file_.truncate(m.size);
    knownSize_ = m.size;
    if (readNextFree() != m.nextFree)
        writeNextFree(m.nextFree);
}

uint32_t MemoFile::write(const QByteArray& data, int lockTimeoutMs) {
    if (!file_.writable())
        throw DbfError(DbfError::Kind::ReadOnly, name(), "the memo file is open for reading only");
    if (data.isEmpty())
        return 0;
    if (static_cast<uint64_t>(data.size()) > std::numeric_limits<uint32_t>::max() - 16)
        throw DbfError(DbfError::Kind::Invalid, name(), "the memo is too long to store");
    const uint64_t needed = blocksFor(storedLength(static_cast<uint64_t>(data.size())));

    if (!lock(lockTimeoutMs))
        throw DbfError(DbfError::Kind::InUse, name(), "the memo file is in use by another user");
    struct Unlock {
        MemoFile* m;
        ~Unlock() { m->unlock(); }
    } unlock{this};

    const Mark before = mark();
    // New blocks go at the end of the file whatever the header says: a header that lags behind
    // the file would hand out blocks in use, and a damaged one far past the end would make the
    // file enormous. The header is still kept up to date for other programs.
    const uint64_t first = std::max<uint64_t>(blocksFor(before.size), blocksFor(kHeaderSize));
    if (first + needed > std::numeric_limits<uint32_t>::max())
        throw DbfError(DbfError::Kind::Invalid, name(), "the memo file is full");
    try {
        writeBlocks(static_cast<uint32_t>(first), data, needed);
        writeNextFree(static_cast<uint32_t>(first + needed));
    } catch (const DbfError&) {
        try {
            rollback(before);
        } catch (const DbfError&) {
            // the first failure is the one to report
        }
        throw;
    }
    return static_cast<uint32_t>(first);
}

void MemoFile::flush() {
    if (file_.writable())
        file_.sync();
}

} // namespace dbf
