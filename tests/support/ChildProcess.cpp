/*
 * Forks, runs the body in the child and turns the child's exit status into a test result, checking
 * every 20 ms so that a hung child can be killed at the deadline.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

::testing::AssertionResult RunInChildProcess(const std::function<void()>& body, int seconds)
{
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::cout.flush();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::cout.flush();
        std::fflush(stdout);
        // _exit skips the exit handlers and static destructors inherited from the parent, and the
        // flushing of stdio with them, hence the flushes just before.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    if (child < 0)
        return ::testing::AssertionFailure() << "fork failed";
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(child, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "reaper: the child process did not finish within " << seconds << " s";
    }
    if (!WIFEXITED(status))
        return ::testing::AssertionFailure() << "the child process ended by signal "
                                             << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the child process reported failures (above)";
    return ::testing::AssertionSuccess();
}
