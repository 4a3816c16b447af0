#pragma once
// Small helpers shared by the table-file tests: a scratch folder and raw byte access to the
// files the engine writes, so tests can check bytes and damage files on purpose.

#include "dbf/dbf_error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace dbf::test {

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void patchBytes(const std::filesystem::path& p, size_t offset, const std::string& bytes) {
    std::string all = readBytes(p);
    if (all.size() < offset + bytes.size())
        all.resize(offset + bytes.size(), '\0');
    all.replace(offset, bytes.size(), bytes);
    writeBytes(p, all);
}

inline uint32_t le32(const std::string& s, size_t at) {
    auto u = [&](size_t i) { return uint32_t(static_cast<unsigned char>(s[at + i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

inline uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

inline std::string le32Bytes(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Runs `f` and returns the DbfError it throws; fails the test when it throws nothing.
inline DbfError errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbfError& e) {
        return e;
    }
    ADD_FAILURE() << "expected a DbfError";
    return DbfError(DbfError::Kind::Io, {}, "none thrown");
}

class ScratchFolder : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return std::filesystem::path(dir_.path().toStdString()) / name; }
    std::filesystem::path folder() const { return std::filesystem::path(dir_.path().toStdString()); }

private:
    QTemporaryDir dir_;
};

} // namespace dbf::test
