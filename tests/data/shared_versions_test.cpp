// Several users at once, as real processes: writers append records and update them with new
// memos through the runtime's commit, readers read without locking. No reader ever sees a
// record beside another version's memo, and afterwards every record is there once, whole,
// with the memo of its own last version.

#include "data/cursor.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "table_fixture.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWriters = 4;
constexpr int kReaders = 3;
constexpr int kAppends = 150;
constexpr int kUpdates = 400;

// A record's version: its tag is in two fields and at the head of every piece of its memo,
// whose length changes with the version so that versions take different blocks.
QString tagOf(int who, int seq, int version) { return QStringLiteral("w%1 s%2 v%3").arg(who).arg(seq).arg(version); }
QString memoOf(const QString& tag, int version) { return (tag + QStringLiteral("|")).repeated(1 + version % 7); }

// Appends its records and updates them at random, each change committed with its memo; at
// the end writes each record's last version to `report`.
int write(const QString& path, int who, const fs::path& report)
{
    data::Cursor c(QStringLiteral("roads"), path, nullptr);
    c.setBuffering(data::Buffering::Row);
    std::map<int, std::pair<int64_t, int>> mine; // seq -> record, version
    std::mt19937 random(unsigned(who) * 7919u);
    auto store = [&](int seq, int version) {
        const QString tag = tagOf(who, seq, version);
        c.setValue(QStringLiteral("tag"), data::Value::text(tag));
        c.setValue(QStringLiteral("check"), data::Value::text(tag));
        c.setValue(QStringLiteral("notes"), data::Value::text(memoOf(tag, version)));
        for (int attempt = 0; !c.commit(); ++attempt)
            if (attempt > 50)
                throw std::runtime_error("a commit never got its locks");
    };
    int seq = 0;
    for (int step = 0; step < kAppends + kUpdates; ++step) {
        const bool append = seq < kAppends && (mine.empty() || random() % 3 == 0 || step >= kUpdates);
        if (append) {
            c.appendBlank();
            store(seq, 0);
            mine[seq] = {c.recno(), 0};
            ++seq;
        } else {
            auto it = std::next(mine.begin(), long(random() % mine.size()));
            if (!c.go(it->second.first))
                throw std::runtime_error("own record not found");
            store(it->first, ++it->second.second);
        }
    }
    std::ofstream out(report);
    for (const auto& [s, rv] : mine)
        out << s << ' ' << rv.second << '\n';
    return 0;
}

// Reads records at random without locking until `stop` appears; every record read must be
// whole and carry the memo of its own version.
int read(const QString& path, const fs::path& stop, int who)
{
    auto t = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Shared, /*readOnly=*/true);
    const dbf::FieldList& f = t->fields();
    std::mt19937 random(unsigned(who) * 104729u);
    long reads = 0;
    for (int round = 0; !fs::exists(stop) || round < 2; round += fs::exists(stop) ? 1 : 0) {
        const uint32_t n = t->refreshCount();
        for (uint32_t k = 0; n > 0 && k < 50; ++k) {
            const uint32_t r = 1 + random() % n;
            const QByteArray rec = t->readRecord(r);
            const QString tag = dbf::codec::readText(rec.constData(), f[0], t->codePage()).trimmed();
            const QString check = dbf::codec::readText(rec.constData(), f[1], t->codePage()).trimmed();
            if (tag.isEmpty())
                continue; // appended blank, its values not yet committed
            const QByteArray memo = t->readMemo(dbf::codec::readMemoBlock(rec.constData(), f[2]));
            const QString text = QString::fromLatin1(memo);
            const int version = tag.section(QLatin1Char('v'), -1).toInt();
            if (tag != check || text != memoOf(tag, version)) {
                std::fprintf(stderr, "record %u: \"%s\" / \"%s\" with memo \"%s\"\n", r, qPrintable(tag), qPrintable(check),
                             qPrintable(text.left(60)));
                return 1;
            }
            ++reads;
        }
    }
    return reads > 0 ? 0 : 3;
}

class SharedVersions : public testdata::TableFixture {};

TEST_F(SharedVersions, WritersAndUnlockedReadersNeverMixVersions)
{
    const QString path = create(QStringLiteral("roads.dbf"), {dbf::FieldDef::character("TAG", 24),
                                                             dbf::FieldDef::character("CHECK", 24),
                                                             dbf::FieldDef::memo("NOTES")});
    const fs::path folder = dir.path().toStdString();
    const fs::path stop = folder / "stop";
    std::vector<pid_t> writers, readers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(testsupport::spawnChild([&, r] { return read(path, stop, r); }));
    for (int w = 0; w < kWriters; ++w)
        writers.push_back(testsupport::spawnChild([&, w] { return write(path, w, folder / ("w" + std::to_string(w))); }));
    // What a process's end says, beside the line it wrote to stderr.
    auto ending = [](int status) -> std::string {
        if (WIFSIGNALED(status))
            return WTERMSIG(status) == SIGALRM ? "was still running after 120 s"
                                               : "was killed by signal " + std::to_string(WTERMSIG(status));
        switch (WEXITSTATUS(status)) {
        case 1: return "read a record beside another version (its line above)";
        case 2: return "stopped at an error (its line above)";
        case 3: return "read no record at all";
        default: return "ended with " + std::to_string(WEXITSTATUS(status));
        }
    };
    auto waitAll = [&](const std::vector<pid_t>& pids, const char* who) {
        for (pid_t p : pids) {
            int status = 0;
            ASSERT_EQ(::waitpid(p, &status, 0), p);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << who << " (process " << p << ") " << ending(status);
        }
    };
    waitAll(writers, "a writer");
    std::ofstream(stop) << "done";
    waitAll(readers, "a reader");

    std::map<QString, int> lastVersion; // "w s" -> version
    for (int w = 0; w < kWriters; ++w) {
        std::ifstream in(folder / ("w" + std::to_string(w)));
        int seq = 0, version = 0;
        while (in >> seq >> version)
            lastVersion[QStringLiteral("w%1 s%2").arg(w).arg(seq)] = version;
    }
    ASSERT_EQ(lastVersion.size(), size_t(kWriters * kAppends));

    data::Cursor c(QStringLiteral("roads"), path, nullptr);
    std::map<QString, int> seen;
    for (c.goTop(); !c.eof(); c.skip()) {
        const QString tag = c.value(QStringLiteral("tag")).asText().trimmed();
        SCOPED_TRACE(tag.toStdString());
        EXPECT_EQ(c.value(QStringLiteral("check")).asText().trimmed(), tag);
        const int version = tag.section(QLatin1Char('v'), -1).toInt();
        EXPECT_EQ(c.value(QStringLiteral("notes")).asText(), memoOf(tag, version));
        const QString key = tag.section(QLatin1Char(' '), 0, 1);
        EXPECT_EQ(++seen[key], 1) << "each record once";
        EXPECT_EQ(version, lastVersion[key]) << "the last version committed";
    }
    EXPECT_EQ(seen.size(), lastVersion.size());
}

} // namespace
