// Numbering routines of the shared dispatcher: the next number of a series, under the series
// lock, written into the caller's current record.

#include "data/runtime.h"
#include "data/workspace.h"
#include "dbf/table_file.h"
#include "forms/notices.h"
#include "frame/next_number.h"
#include "frame/numbering_routines.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace {

using dbf::FieldDef;

struct NumberingFixture : ::testing::Test {
    QTemporaryDir dir;
    data::Runtime runtime;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data::Runtime::install(&runtime);
        runtime.globals().set("cfsysdrv", data::Value::text(""));
        runtime.globals().set("cfi", data::Value::text(dir.path() + "/"));
        forms::Notices::instance().clear();
    }

    QString path(const QString& name) const { return dir.filePath(name + ".dbf"); }

    data::Cursor& table(const QString& alias, const dbf::FieldList& fields)
    {
        dbf::TableFile::create(path(alias).toStdString(), fields);
        return runtime.shared().openPath(alias, path(alias));
    }
};

TEST_F(NumberingFixture, SeriesContinuesAboveTheNumbersTheTableHolds)
{
    auto& culvert = table("culvert", {FieldDef::character("culv_no", 10), FieldDef::character("road_name", 32)});
    // Numbers given before the series existed, one typed by hand, one that is no number.
    for (const char* existing : {"7", "41", "A-3"}) {
        culvert.appendBlank();
        culvert.setValue("culv_no", data::Value::text(existing));
    }
    culvert.appendBlank();
    ASSERT_TRUE(frame::culvass(runtime.shared(), runtime.globals()));
    EXPECT_EQ(culvert.value("culv_no").asText().trimmed(), "42");

    culvert.appendBlank();
    ASSERT_TRUE(frame::culvass(runtime.shared(), runtime.globals()));
    EXPECT_EQ(culvert.value("culv_no").asText().trimmed(), "43");
    EXPECT_TRUE(QFile::exists(path(frame::kCulvertSeries)));
}

TEST_F(NumberingFixture, EachRoutineWritesOnlyItsField)
{
    auto& guard = table("guard", {FieldDef::character("guard_no", 10), FieldDef::character("road_name", 32)});
    guard.appendBlank();
    guard.setValue("road_name", data::Value::text("MAIN ST"));
    ASSERT_TRUE(frame::guardass(runtime.shared(), runtime.globals()));
    EXPECT_EQ(guard.value("guard_no").asText().trimmed(), "1");
    EXPECT_EQ(guard.value("road_name").asText().trimmed(), "MAIN ST");

    auto& head = table("rm3head", {FieldDef::numeric("invoice", 8), FieldDef::character("rdname", 32)});
    head.appendBlank();
    ASSERT_TRUE(frame::invnoass("rm3head.invoice", runtime.shared(), runtime.globals()));
    EXPECT_EQ(head.value("invoice").asNumber(), dbf::Decimal::fromInt(1));
    EXPECT_TRUE(head.value("rdname").isEmpty());
}

TEST_F(NumberingFixture, NoCurrentRecordTakesNoNumber)
{
    auto& sign = table("sign", {FieldDef::character("sign_no", 20)});
    sign.goBottom(); // empty table: past the end
    EXPECT_FALSE(frame::signass(runtime.shared(), runtime.globals()));
    EXPECT_FALSE(QFile::exists(path(frame::kSignSeries)));
    // Alias not open at all.
    EXPECT_FALSE(frame::culvass(runtime.shared(), runtime.globals()));
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty());
}

TEST_F(NumberingFixture, NumberTooWideForTheFieldIsToldAndNotWritten)
{
    auto& culvert = table("culvert", {FieldDef::character("culv_no", 2)});
    culvert.appendBlank();
    culvert.setValue("culv_no", data::Value::text("99"));
    culvert.appendBlank();
    EXPECT_FALSE(frame::culvass(runtime.shared(), runtime.globals()));
    EXPECT_TRUE(culvert.value("culv_no").isEmpty());
    EXPECT_FALSE(forms::Notices::instance().last().isEmpty());
}

// Several users taking numbers from one series at once never get the same one. Each thread
// opens the series table itself, as another user's program would, and the locks are the
// file's own.
TEST_F(NumberingFixture, ConcurrentTakersNeverShareANumber)
{
    const QString series = path("testnum");
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    std::vector<std::vector<int64_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            frame::NextNumber counter(series);
            for (int i = 0; i < kEach; ++i)
                taken[size_t(t)].push_back(counter.take());
        });
    }
    for (auto& th : threads)
        th.join();
    std::set<int64_t> all;
    for (const auto& v : taken)
        all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kThreads * kEach);
}

} // namespace
