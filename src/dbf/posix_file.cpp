/*
 * Owns one file descriptor and does positioned I/O on it, carrying on after interrupted or partial
 * reads and writes. A failing system call becomes a DbfError of kind Io with errno's text, while a
 * file that ends too early becomes Damaged in readExactAt. tryOpen hands errno back instead, so
 * that a caller can go on with other flags. An fd_ of -1 marks a closed object; close, the moves
 * and the destructor rely on it to close a descriptor just once.
 */
#include "dbf/posix_file.h"

#include "dbf/dbf_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf::detail {

namespace {

[[noreturn]] void ioError(const std::string& name, const std::string& what, int err) {
    throw DbfError(DbfError::Kind::Io, name, what + ": " + std::strerror(err));
}

} // namespace

PosixFile::PosixFile(const std::filesystem::path& path, int flags, unsigned mode) : name_(path.string()) {
    do {
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        ioError(name_, (flags & O_CREAT) ? "cannot create the file" : "cannot open the file", errno);
    // The access mode is a value, not a bit, and must be masked out before comparing; O_WRONLY and
    // O_RDWR both count as writable.
    writable_ = (flags & O_ACCMODE) != O_RDONLY;
}

bool PosixFile::tryOpen(const std::filesystem::path& path, int flags, int& error, unsigned mode) {
    // The object may be reused, as when a refused O_RDWR is followed by O_RDONLY, so an earlier
    // descriptor must not leak.
    close();
    name_ = path.string();
    do {
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd_ < 0 && errno == EINTR);
    error = fd_ < 0 ? errno : 0;
    writable_ = fd_ >= 0 && (flags & O_ACCMODE) != O_RDONLY;
    return fd_ >= 0;
}

PosixFile::~PosixFile() { close(); }

PosixFile::PosixFile(PosixFile&& other) noexcept
    : fd_(other.fd_), writable_(other.writable_), name_(std::move(other.name_)) {
    // Otherwise the source's destructor would close the descriptor under its new owner.
    other.fd_ = -1;
}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        writable_ = other.writable_;
        name_ = std::move(other.name_);
        other.fd_ = -1;
    }
    return *this;
}

// Closing the last descriptor of an open file description also drops its locks; a table's open
// marker is released this way.
void PosixFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

uint64_t PosixFile::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        ioError(name_, "cannot read the file's size", errno);
    return static_cast<uint64_t>(st.st_size);
}

size_t PosixFile::readAt(uint64_t offset, void* buffer, size_t n) const {
    auto* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < n) {
        // A read may return less than asked: if 60 of 100 bytes arrive, the next turn asks for 40
        // at offset + 60.
        ssize_t got = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ioError(name_, "cannot read the file", errno);
        }
        // Zero means the end of the file; the caller sees the short count and decides whether that
        // is an error.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void PosixFile::readExactAt(uint64_t offset, void* buffer, size_t n, const std::string& what) const {
    if (readAt(offset, buffer, n) != n)
        throw DbfError(DbfError::Kind::Damaged, name_, what + " is cut short: the file ends first");
}

void PosixFile::writeAt(uint64_t offset, const void* buffer, size_t n) {
    const auto* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < n) {
        // A failure here can leave earlier bytes already written, so a caller that needs all or
        // nothing must restore them, as TableFile's appends do.
        ssize_t put = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ioError(name_, "cannot write the file", errno);
        }
        done += static_cast<size_t>(put);
    }
}

void PosixFile::truncate(uint64_t size) {
    int rc;
    do {
        rc = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        ioError(name_, "cannot cut the file back", errno);
}

void PosixFile::sync() {
    if (::fdatasync(fd_) != 0)
        ioError(name_, "cannot flush the file to disk", errno);
}

} // namespace dbf::detail
