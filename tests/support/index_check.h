#pragma once
// Checks a table's structural index against the table without the engine: the table's
// records are read from the file's bytes here, each tag's expected keys are computed by the
// test's own function per tag, and the index file is read by the independent reader
// (dbf/cdx_reference_reader.h) and, for text tags, by Perl's index_dump as a second opinion.

#include "dbf/cdx_reference_reader.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One record as its bytes stand in the file: the deletion mark and each field's raw bytes by
// upper-case field name.
struct RawRecord {
    bool deleted = false;
    std::map<std::string, std::string> fields;
    const std::string& operator[](const std::string& name) const { return fields.at(name); }
};

inline std::vector<RawRecord> rawRecords(const QString& dbfPath)
{
    std::ifstream in(dbfPath.toStdString(), std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](size_t at) { return size_t(uint8_t(b[at])) | size_t(uint8_t(b[at + 1])) << 8; };
    const size_t count = u16(4) | u16(6) << 16, headerLength = u16(8), recordLength = u16(10);
    struct Field { std::string name; size_t offset, length; };
    std::vector<Field> fields;
    size_t offset = 1;
    for (size_t at = 32; at < headerLength && b[at] != 0x0D; at += 32) {
        std::string name(b.data() + at, strnlen(b.data() + at, 11));
        const size_t length = uint8_t(b[at + 16]);
        fields.push_back({name, offset, length});
        offset += length;
    }
    std::vector<RawRecord> out;
    for (size_t r = 0; r < count; ++r) {
        const size_t at = headerLength + r * recordLength;
        RawRecord rec;
        rec.deleted = b[at] == '*';
        for (const Field& f : fields)
            rec.fields[f.name] = b.substr(at + f.offset, f.length);
        out.push_back(std::move(rec));
    }
    return out;
}

// Windows-1252 upper case, from the code page's chart: a-z, the accented small letters
// 0xE0-0xFE but the division sign, and š œ ž ÿ.
inline std::string upper1252(std::string s)
{
    for (char& ch : s) {
        const auto c = uint8_t(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = char(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            ch = char(c - 0x10);
        else if (c == 0xFF)
            ch = char(0x9F);
    }
    return s;
}

// A tag's key of a record (padded to the tag's length by the checker), or nullopt when its
// FOR condition leaves the record out.
using ExpectedKey = std::function<std::optional<std::string>(const RawRecord&)>;

// The first way the index differs from the table (structure, a tag missing, its entries), or
// empty when every named tag holds exactly the keys the table's records give.
inline std::string indexProblem(const QString& cdxPath, const QString& dbfPath,
                                const std::map<std::string, ExpectedKey>& expected,
                                const std::map<std::string, char>& pads = {})
{
    const cdxref::File file = cdxref::read(cdxPath.toStdString(), [&](const std::string& tag) {
        auto p = pads.find(tag);
        return p == pads.end() ? ' ' : p->second;
    });
    if (!file.problem.empty())
        return file.problem;
    const std::vector<RawRecord> records = rawRecords(dbfPath);
    for (const auto& [name, keyOf] : expected) {
        const cdxref::Tag* tag = file.tag(name);
        if (!tag)
            return "no tag " + name;
        std::vector<cdxref::Entry> want;
        for (size_t r = 0; r < records.size(); ++r) {
            if (auto key = keyOf(records[r])) {
                std::string k = *key;
                k.resize(size_t(tag->keyLength), pads.count(name) ? pads.at(name) : ' ');
                want.push_back({k, uint32_t(r + 1)});
            }
        }
        std::sort(want.begin(), want.end());
        if (want != tag->entries) {
            for (size_t i = 0; i < std::max(want.size(), tag->entries.size()); ++i) {
                if (i >= want.size() || i >= tag->entries.size() || !(want[i] == tag->entries[i]))
                    return "tag " + name + " differs at entry " + std::to_string(i + 1) + ": the table gives "
                        + (i < want.size() ? "\"" + want[i].key + "\" record " + std::to_string(want[i].rec) : "nothing")
                        + ", the index holds "
                        + (i < tag->entries.size()
                               ? "\"" + tag->entries[i].key + "\" record " + std::to_string(tag->entries[i].rec)
                               : "nothing");
            }
        }
    }
    return {};
}

// What Perl's index_dump lists for a text tag: each entry as "key|record", the key's bytes
// read as Latin-1 without its trailing blanks, in the order it walks the tag.
inline QStringList indexDump(const QString& cdxPath, const QString& tag)
{
    QProcess dump;
    dump.start(QStringLiteral("index_dump"), {QStringLiteral("--type=char"), cdxPath, tag});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0)
        return {QStringLiteral("index_dump failed: ") + QString::fromLocal8Bit(dump.readAllStandardError())};
    // Each line is the key, a blank and the record number; keys are the code page's bytes.
    QStringList out;
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
        const qsizetype blank = line.lastIndexOf(' ');
        if (line.trimmed().isEmpty() || blank < 0)
            continue;
        QByteArray key = line.left(blank);
        while (key.endsWith(' '))
            key.chop(1);
        out << QString::fromLatin1(key) + QLatin1Char('|') + QString::fromLatin1(line.mid(blank + 1).trimmed());
    }
    return out;
}

} // namespace testsupport
