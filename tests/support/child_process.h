#pragma once
// Real processes for the tests of several users at once: each has its own open file
// descriptions, so only the file locks keep them apart, as they must between users.

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs `body` in a child process and returns the child's id. With `start` (a pipe), the child
// first waits until the parent closes the pipe's write end, so that children started one after
// the other begin together. The child's exit code is what `body` returns, 0 for success; one
// that throws says why on stderr and exits with 2; one still running after `hungAfterSeconds`
// is ended, so that a hung child cannot hold the test up.
template <typename F>
pid_t spawnChild(F body, const int* start = nullptr, unsigned hungAfterSeconds = 120)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::alarm(hungAfterSeconds);
    if (start) {
        ::close(start[1]);
        char go;
        while (::read(start[0], &go, 1) < 0) {
        }
    }
    int rc = 0;
    try {
        rc = body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", int(::getpid()), e.what());
        rc = 2;
    }
    std::fflush(stderr);
    ::_exit(rc);
}

// Waits for the child `pid`: success when it exited with 0, otherwise how it ended.
inline ::testing::AssertionResult exitedCleanly(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return ::testing::AssertionFailure() << "child " << pid << " could not be waited for";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFEXITED(status))
        return ::testing::AssertionFailure() << "child " << pid << " exited with " << WEXITSTATUS(status);
    return ::testing::AssertionFailure() << "child " << pid << " died of signal " << WTERMSIG(status);
}

} // namespace testsupport
