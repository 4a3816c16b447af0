// The shipped data is found by rule: beside the executable, or in share/roadoffice of the
// install prefix; a folder of the same name anywhere above the executable is never taken.

#include "data/shipped_data.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The source-tree override is the tests' own environment; the rule is tried without it.
struct WithoutSourceOverride {
    QByteArray saved = qgetenv("ROADOFFICE_SOURCE_DIR");
    WithoutSourceOverride() { qunsetenv("ROADOFFICE_SOURCE_DIR"); }
    ~WithoutSourceOverride()
    {
        if (!saved.isNull())
            qputenv("ROADOFFICE_SOURCE_DIR", saved);
    }
};

TEST(ShippedData, FoundBesideTheExecutableOrInTheInstallPrefixAndNeverAboveIt)
{
    WithoutSourceOverride noOverride;
    struct Case {
        const char* name;
        QStringList folders;    // made under the temporary folder
        const char* executable; // the executable's folder
        const char* expected;   // the reports folder taken; empty: none
    };
    const Case cases[] = {
        {"an unrelated folder above a build tree", {"reports", "build/src/app"}, "build/src/app", ""},
        {"an unrelated folder two levels up", {"a/reports", "a/b/c/bin"}, "a/b/c/bin", ""},
        {"the build tree's copy", {"reports", "build/src/app/reports"}, "build/src/app", "build/src/app/reports"},
        {"an installed program", {"usr/bin", "usr/share/roadoffice/reports", "usr/reports"}, "usr/bin",
         "usr/share/roadoffice/reports"},
        {"beside the executable before the prefix", {"p/bin/reports", "p/share/roadoffice/reports"}, "p/bin",
         "p/bin/reports"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir(dir.path()).mkpath(f));
        const QString found = data::shipped::folderFor("reports", dir.filePath(c.executable));
        const QString expected = *c.expected ? QDir(dir.filePath(c.expected)).canonicalPath() : QString();
        EXPECT_EQ(found, expected);
    }
}

TEST(ShippedData, TheMessageNamesEveryPlaceLookedAt)
{
    WithoutSourceOverride noOverride;
    QTemporaryDir dir;
    const QString exe = dir.filePath("p/bin");
    EXPECT_EQ(data::shipped::placesLookedAt("reports", exe),
              exe + "/reports, " + dir.filePath("p/share/roadoffice/reports"));
}

TEST(ShippedData, ASourceTreeNamedByTheEnvironmentComesFirst)
{
    WithoutSourceOverride noOverride;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("src/resources"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin/resources"));
    qputenv("ROADOFFICE_SOURCE_DIR", dir.filePath("src").toLocal8Bit());
    EXPECT_EQ(data::shipped::folderFor("resources", dir.filePath("bin")), QDir(dir.filePath("src/resources")).canonicalPath());
    qunsetenv("ROADOFFICE_SOURCE_DIR");
    EXPECT_EQ(data::shipped::folderFor("resources", dir.filePath("bin")), QDir(dir.filePath("bin/resources")).canonicalPath());
}

} // namespace
