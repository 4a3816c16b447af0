#pragma once
// A file descriptor with positioned reads and writes that report failures as DbfError
// naming the file. Positioned I/O keeps one descriptor usable from any offset without a
// shared file position, which the record cache and the memo file both rely on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace dbf::detail {

class PosixFile {
public:
    PosixFile() = default;
    // Opens with open(2) flags (O_CLOEXEC is added). Throws DbfError(Io) on failure.
    PosixFile(const std::filesystem::path& path, int flags, unsigned mode = 0644);
    // The same without throwing: false with `error` set to errno when open(2) fails.
    bool tryOpen(const std::filesystem::path& path, int flags, int& error, unsigned mode = 0644);
    ~PosixFile();
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    bool writable() const { return writable_; }

    uint64_t size() const;
    // Reads up to `n` bytes; fewer only at the end of the file.
    size_t readAt(uint64_t offset, void* buffer, size_t n) const;
    // Reads exactly `n` bytes or throws DbfError(Damaged) saying `what` is cut short.
    void readExactAt(uint64_t offset, void* buffer, size_t n, const std::string& what) const;
    void writeAt(uint64_t offset, const void* buffer, size_t n);
    // Cuts the file back to `size` bytes (or grows it with zeros).
    void truncate(uint64_t size);
    void sync();
    void close();

private:
    int fd_ = -1;
    bool writable_ = false;
    std::string name_;
};

} // namespace dbf::detail
