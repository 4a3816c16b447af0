// Keeping a structural index current: 100,000 appends to a table with three tags (a text
// key upper-cased, a number, a date), then 10,000 edits that change a key, set beside the
// same work on the same table without an index. Each append and each edit goes through the
// table's own write path with its locks, one record at a time.
//
// Run from the build folder: bench/structural_index_bench (a Release build gives the real figures).

#include "dbf/compound_index.h"
#include "dbf/field_codec.h"
#include "dbf/index_keys.h"
#include "dbf/table_file.h"
#include "dbf/text_key.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace dbf;

namespace {

// Serves twice: the number of timed appends in Appends, and the size of the table that KeyEdits
// fills before its own timing starts.
constexpr int kAppends = 100000;
constexpr int kEdits = 10000;

FieldList fields() {
    return {FieldDef::character("NAME", 30), FieldDef::numeric("AMOUNT", 10, 2), FieldDef::date("OPENED"),
            FieldDef::character("NOTES", 60)};
}

std::vector<TagDefinition> tags() {
    // The length goes with the key type: 30 is the full width of the NAME field, while the number
    // and the date both have keys of 8 bytes.
    auto tag = [](const char* name, const char* expr, char type, int len) {
        TagDefinition t;
        t.name = name;
        t.keyExpression = expr;
        t.keyType = type;
        t.keyLength = len;
        return t;
    };
    return {tag("NAME", "UPPER(NAME)", 'C', 30), tag("AMOUNT", "AMOUNT", 'N', 8), tag("OPENED", "OPENED", 'D', 8)};
}

// The table gets its key functions from here, chosen by tag name; the expression text in tags() is
// not evaluated. Fields are taken by position, so the order in fields() must hold. The field
// definitions are copied into each function, but the code page is held by pointer, so a key
// function must not outlive its table.
TagKeySupplier keys() {
    return [](const TableFile& t, const TagInfo& tag, TagKeyFunction& out, std::string&) {
        const FieldDef name = t.fields()[0], amount = t.fields()[1], opened = t.fields()[2];
        const CodePage* cp = &t.codePage();
        if (tag.name == "NAME") {
            out.key = [=](const char* r, std::string& k) {
                // appendField adds to the end of k, so a key left from an earlier record has to go
                // first.
                k.clear();
                textkey::appendField(k, r, name, 30, textkey::Case::Upper, *cp);
                return true;
            };
        } else if (tag.name == "AMOUNT") {
            out.keyType = 'N';
            out.key = [=](const char* r, std::string& k) {
                auto v = codec::readNumber(r, amount);
                // A number that cannot be read is keyed as zero, so the record still gets an entry
                // in the tag.
                k = indexkey::numeric(v ? v->toDouble() : 0);
                return true;
            };
        } else {
            // Every tag not matched above lands here and is keyed as a date, so a new tag in
            // tags() needs its own branch.
            out.keyType = 'D';
            out.key = [=](const char* r, std::string& k) {
                k = indexkey::dateOfText(r + opened.offset);
                return true;
            };
        }
        return true;
    };
}

QByteArray recordOf(const TableFile& t, uint32_t i) {
    QByteArray r = t.blankRecord();
    // The multiplier and the modulus are both prime, so different i below 1000003 give different
    // names in scattered order: 1 gives 7919, 200 gives 583797. The product must stay within 32
    // bits, which holds up to i = 542362; KeyEdits reaches at most 200999.
    codec::writeText(r.data(), t.fields()[0], t.codePage(), QString("Road %1 north").arg(i * 7919 % 1000003));
    // Quarter steps are exact in two decimals: i = 3 gives 0.75.
    codec::writeNumber(r.data(), t.fields()[1], Decimal::fromDouble(double(i % 100000) / 4, 2));
    // Dates repeat after 10,000 records, so in the full table ten records share each date key.
    codec::writeDate(r.data(), t.fields()[2], QDate(1995, 1, 1).addDays(i % 10000));
    codec::writeText(r.data(), t.fields()[3], t.codePage(), "notes");
    return r;
}

struct Table {
    // Declared before file, so that the table is closed before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<TableFile> file;

    explicit Table(bool indexed) {
        const fs::path path = fs::path(dir.path().toStdString()) / "roads.dbf";
        CreateOptions o;
        if (indexed)
            o.indexTags = tags();
        TableFile::create(path, fields(), o);
        file = indexed ? TableFile::open(path, OpenMode::Shared, false, keys()) : TableFile::open(path);
    }
};

void Appends(benchmark::State& state) {
    const bool indexed = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Table t(indexed);
        std::vector<QByteArray> records;
        // The records are built ahead, so encoding their fields is not counted as append time.
        for (uint32_t i = 1; i <= kAppends; ++i)
            records.push_back(recordOf(*t.file, i));
        state.ResumeTiming();
        for (const QByteArray& r : records)
            t.file->appendRecord(r.constData());
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
    state.SetLabel(indexed ? "three tags" : "no index");
}

void KeyEdits(benchmark::State& state) {
    const bool indexed = state.range(0) != 0;
    Table t(indexed);
    for (uint32_t i = 1; i <= kAppends; ++i)
        t.file->appendRecord(recordOf(*t.file, i).constData());
    // The fixed seed gives the runs with and without an index the same edits.
    std::mt19937 rng(7);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<uint32_t, QByteArray>> edits;
        for (int i = 0; i < kEdits; ++i) {
            const uint32_t r = 1 + rng() % kAppends;
            // The new index always lies past those of the first fill, so the name differs from the
            // one first stored. With r = 5 and a draw of 12 it is 100017, and the amount goes from
            // 1.25 to 4.25.
            edits.emplace_back(r, recordOf(*t.file, r + kAppends + uint32_t(rng() % 1000)));
        }
        state.ResumeTiming();
        for (const auto& [r, rec] : edits) {
            t.file->lockRecord(r);
            t.file->writeRecord(r, rec.constData());
            t.file->unlockRecord(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
    state.SetLabel(indexed ? "three tags" : "no index");
}

} // namespace

BENCHMARK(Appends)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// The three iterations share one table, so later ones edit records that earlier ones may have
// changed.
BENCHMARK(KeyEdits)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
