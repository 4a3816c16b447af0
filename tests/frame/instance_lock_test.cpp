// The single-instance lock: one running instance per user and machine, a second start of the
// same user on the same machine refused, a lock file left behind reused, and machine or user
// names that cannot move the lock file out of the current folder.

#include "data/runtime.h"
#include "data/table_catalog.h"
#include "frame/instance_lock.h"
#include "frame/startup.h"
#include "frame_test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using frame::InstanceLock;
using frame::MachineIdentity;

const MachineIdentity kPc01{QStringLiteral("PC01"), QStringLiteral("jsmith")};

QString lockIn(const QTemporaryDir& dir, const MachineIdentity& who)
{
    return dir.filePath(frame::lockFileName(QStringLiteral("NRXH"), who));
}

TEST(InstanceLockName, IsModuleMachineBlankHashBlankUserAndDbf)
{
    EXPECT_EQ(frame::lockFileName(QStringLiteral("NRXH"), kPc01), QStringLiteral("NRXHPC01 # jsmith.dbf"));
}

TEST(InstanceLockName, HostileNamesStayOneFileInTheCurrentFolder)
{
    struct Case {
        const char* machine;
        const char* user;
        const char* expected;
    };
    const Case cases[] = {
        {"../../etc", "root", "NRXH.._.._etc # root.dbf"},
        {"PC01", "../../../tmp/x", "NRXHPC01 # .._.._.._tmp_x.dbf"},
        {"C:\\Windows", "a\\b", "NRXHC__Windows # a_b.dbf"},
        {"pc\n01", "tab\tuser", "NRXHpc_01 # tab_user.dbf"},
        {"*?\"<>|", "x", "NRXH______ # x.dbf"},
        {"PC01", "", "NRXHPC01 # .dbf"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        const MachineIdentity who{QString::fromUtf8(c.machine), QString::fromUtf8(c.user)};
        const QString name = frame::lockFileName(QStringLiteral("NRXH"), who);
        EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.machine << " / " << c.user;

        InstanceLock lock;
        ASSERT_EQ(lock.acquire(dir.path(), name), InstanceLock::Outcome::Acquired) << name.toStdString();
        EXPECT_EQ(QFileInfo(lock.path()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath())
            << "lock escaped to " << lock.path().toStdString();
    }
}

TEST(InstanceLockName, IdentityOfThisMachineComesFromTheSystem)
{
    // The environment is anyone's to set; the user name must not follow it.
    qputenv("USER", "../../someone-else");
    qputenv("LOGNAME", "../../someone-else");
    const MachineIdentity me = MachineIdentity::current();
    EXPECT_FALSE(me.machine.isEmpty());
    EXPECT_FALSE(me.user.isEmpty());
    EXPECT_NE(me.user, QStringLiteral("../../someone-else"));
    EXPECT_FALSE(me.text().contains(u'/'));
}

TEST(InstanceLock, FirstStartCreatesAnEmptyFileAndHoldsIt)
{
    QTemporaryDir dir;
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(dir.path(), frame::lockFileName("NRXH", kPc01)), InstanceLock::Outcome::Acquired);
    EXPECT_TRUE(lock.held());
    EXPECT_GT(lock.handle(), 0);
    EXPECT_TRUE(QFileInfo::exists(lockIn(dir, kPc01)));
    EXPECT_EQ(QFileInfo(lockIn(dir, kPc01)).size(), 0);
}

TEST(InstanceLock, SecondStartOfTheSameUserAndMachineIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir dir;
    const QString name = frame::lockFileName("NRXH", kPc01);
    InstanceLock first;
    ASSERT_EQ(first.acquire(dir.path(), name), InstanceLock::Outcome::Acquired);

    InstanceLock second;
    EXPECT_EQ(second.acquire(dir.path(), name), InstanceLock::Outcome::AlreadyRunning);
    EXPECT_FALSE(second.held());
    EXPECT_LT(second.handle(), 0);
    // The first instance is not disturbed.
    EXPECT_TRUE(first.held());
    EXPECT_EQ(QFileInfo(first.path()).size(), 0);
}

TEST(InstanceLock, AnotherProcessFindsTheLockTaken)
{
    QTemporaryDir dir;
    const QString name = frame::lockFileName("NRXH", kPc01);
    InstanceLock held;
    ASSERT_EQ(held.acquire(dir.path(), name), InstanceLock::Outcome::Acquired);

    auto outcomeInChild = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            InstanceLock lock;
            const auto outcome = lock.acquire(dir.path(), name);
            _exit(outcome == InstanceLock::Outcome::AlreadyRunning ? 2 : outcome == InstanceLock::Outcome::Acquired ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(outcomeInChild(), 2);
    held.release();
    EXPECT_EQ(outcomeInChild(), 0);
}

TEST(InstanceLock, OtherUserOrMachineStartsBesideTheFirst)
{
    QTemporaryDir dir;
    InstanceLock first;
    ASSERT_EQ(first.acquire(dir.path(), frame::lockFileName("NRXH", kPc01)), InstanceLock::Outcome::Acquired);

    InstanceLock otherUser;
    EXPECT_EQ(otherUser.acquire(dir.path(), frame::lockFileName("NRXH", {"PC01", "mjones"})),
              InstanceLock::Outcome::Acquired);
    InstanceLock otherMachine;
    EXPECT_EQ(otherMachine.acquire(dir.path(), frame::lockFileName("NRXH", {"PC02", "jsmith"})),
              InstanceLock::Outcome::Acquired);
    EXPECT_NE(otherUser.path(), first.path());
    EXPECT_NE(otherMachine.path(), first.path());
}

TEST(InstanceLock, FileLeftByAnEndedRunIsReused)
{
    QTemporaryDir dir;
    const QString name = frame::lockFileName("NRXH", kPc01);
    {
        InstanceLock earlier;
        ASSERT_EQ(earlier.acquire(dir.path(), name), InstanceLock::Outcome::Acquired);
    }
    ASSERT_TRUE(QFileInfo::exists(lockIn(dir, kPc01))) << "the file stays behind";

    InstanceLock next;
    EXPECT_EQ(next.acquire(dir.path(), name), InstanceLock::Outcome::Acquired);
    EXPECT_EQ(QFileInfo(lockIn(dir, kPc01)).size(), 0);
}

TEST(InstanceLock, FolderWhereNoFileCanBeMadeGivesNoLockAndNoRefusal)
{
    QTemporaryDir dir;
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(dir.filePath("missing/folder"), frame::lockFileName("NRXH", kPc01)),
              InstanceLock::Outcome::Unavailable);
    EXPECT_EQ(lock.handle(), -1);
    EXPECT_FALSE(lock.error().isEmpty());
}

// getmain as start-up runs it: the refusal's message box and the values it leaves.
struct GetmainFixture : ::testing::Test {
    QTemporaryDir dir;
    data::Runtime runtime;
    data::TableCatalog catalog;
    frametest::ScopedSeams seams;

    frame::StartupEnvironment environment(const MachineIdentity& who)
    {
        return {dir.path(), who, dir.filePath("no-temp"), QString(), QDate(2026, 12, 21)};
    }
};

TEST_F(GetmainFixture, SecondStartShowsAlreadyRunningTitledTitleAndGoesNoFurther)
{
    data::Runtime firstRuntime;
    frame::Startup first(firstRuntime.globals(), environment(kPc01), catalog);
    frametest::RecordingStartupUi firstUi(firstRuntime.globals());
    ASSERT_EQ(first.run(firstUi), frame::StartupResult::Started);
    EXPECT_GT(firstRuntime.globals().get("chk").asNumber().toDouble(), 0);

    frame::Startup second(runtime.globals(), environment(kPc01), catalog);
    frametest::RecordingStartupUi ui(runtime.globals());
    EXPECT_EQ(second.run(ui), frame::StartupResult::AlreadyRunning);
    EXPECT_EQ(seams->messages, QStringList{"Title|Application is already running"});
    EXPECT_EQ(ui.calls, QStringList{"dress"}) << "no password screen, no application";
    EXPECT_LT(runtime.globals().get("chk").asNumber().toDouble(), 0);
    EXPECT_TRUE(first.lock().held());
}

TEST_F(GetmainFixture, SecondUserOnTheSameMachineStarts)
{
    data::Runtime firstRuntime;
    frame::Startup first(firstRuntime.globals(), environment(kPc01), catalog);
    frametest::RecordingStartupUi firstUi(firstRuntime.globals());
    ASSERT_EQ(first.run(firstUi), frame::StartupResult::Started);

    frame::Startup second(runtime.globals(), environment({"PC01", "mjones"}), catalog);
    frametest::RecordingStartupUi ui(runtime.globals());
    EXPECT_EQ(second.run(ui), frame::StartupResult::Started);
    EXPECT_TRUE(seams->messages.isEmpty()) << seams->messages.join("; ").toStdString();
}

TEST_F(GetmainFixture, LockThatCannotBeMadeLetsTheProgramStartSilently)
{
    auto env = environment(kPc01);
    env.currentFolder = dir.filePath("gone");  // no such folder: nothing can be created there
    frame::Startup startup(runtime.globals(), env, catalog);
    frametest::RecordingStartupUi ui(runtime.globals());
    startup.restoreSettings();
    ASSERT_TRUE(startup.getmain(ui));
    EXPECT_EQ(runtime.globals().get("chk").asNumber().toDouble(), -1);
    EXPECT_TRUE(seams->messages.isEmpty());
}

} // namespace
