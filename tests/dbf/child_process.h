#pragma once
// Child processes for the sharing tests: several users of one table are several processes,
// each with its own open file descriptions, which is what the lock protocol relies on.

#include <cstdio>
#include <exception>
#include <sys/types.h>
#include <unistd.h>

namespace dbf::test {

// Runs `body` in a child process that waits on the pipe `start` until the parent closes it,
// letting every child go at once. The child's exit code is body's result (0 on success; 2
// when it threw, saying what on stderr). A child never outlives a hung test by long.
template <typename F>
pid_t spawn(const int start[2], F body, unsigned timeoutSeconds = 60) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::alarm(timeoutSeconds);
    ::close(start[1]);
    char go;
    while (::read(start[0], &go, 1) < 0) {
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

} // namespace dbf::test
