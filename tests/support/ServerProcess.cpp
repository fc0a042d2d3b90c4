/*
 * Starts server programs for tests as child processes, waits until they accept connections, and
 * ends them. The caller's pid is shared state throughout: the spawn callback has to store the
 * child there, StartOnPort polls it, and it becomes -1 once the child has been reaped.
 * StartOnFreePort repeats StartOnPort with another port when the log shows that the chosen one was
 * taken. A start that times out leaves the child running, so EndProcess is still due.
 */
#include "support/ServerProcess.h"

#include "support/LoopbackSocket.h"

#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

::testing::AssertionResult SpawnLogged(const std::vector<std::string>& arguments, const std::string& logPath, pid_t& pid)
{
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log < 0 || null < 0) {
        if (log >= 0) close(log);
        if (null >= 0) close(null);
        return ::testing::AssertionFailure() << "cannot open " << logPath << " or /dev/null";
    }
    std::vector<char*> argv;
    // The pointers borrow from arguments. The array is built before the fork because allocating
    // memory in the child is not async-signal-safe.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here: the test process has other threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would never trigger the signal; the changed
        // parent pid reveals that case.
        if (getppid() != parent) _exit(126);
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // The three standard streams are in place by now; everything above them is closed, so the
        // program inherits no sockets or files of the test.
        close_range(3, ~0U, 0);
        // execv does not search PATH, so the first argument has to be a path to the program.
        execv(argv[0], argv.data());
        static const char message[] = "exec failed\n";
        [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(127);
    }
    close(log);
    close(null);
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    pid = child;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StartOnFreePort(const std::string& name,
                                           const std::function<::testing::AssertionResult(uint16_t port)>& spawn,
                                           const std::function<std::string()>& log, pid_t& pid, uint16_t& port,
                                           std::chrono::seconds limit)
{
    // Another process may take a free port between our look and the server's bind.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = FreeLoopbackPort();
        if (port == 0) return ::testing::AssertionFailure() << "no free loopback port";
        ::testing::AssertionResult started = StartOnPort(name, port, spawn, log, pid, limit);
        // Only a child that has exited over a taken port leads to another attempt. Success, a
        // timeout (pid still set) and an exit for another reason go back to the caller.
        if (started || pid != -1 || log().find("Address already in use") == std::string::npos)
            return started;
    }
    return ::testing::AssertionFailure() << "no free loopback port was left to " << name;
}

::testing::AssertionResult StartOnPort(const std::string& name, uint16_t port,
                                       const std::function<::testing::AssertionResult(uint16_t port)>& spawn,
                                       const std::function<std::string()>& log, pid_t& pid, std::chrono::seconds limit)
{
    if (::testing::AssertionResult spawned = spawn(port); !spawned) return spawned;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // Looked at before the port, since another process holding that port would accept too and
        // pass for a server that has already exited.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return ::testing::AssertionFailure() << name << " exited before it accepted connections on port " << port
                                                 << (log().find("Address already in use") != std::string::npos ? " (the port is taken)" : "");
        }
        if (AcceptsOnLoopback(port)) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure() << name << " did not accept connections within " << limit.count() << " s";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void EndProcess(pid_t& pid, std::chrono::milliseconds limit)
{
    // kill reads 0 as the caller's process group and -1 as every process it may signal, so neither
    // may get through.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // Zero means the child is still running; its pid, or an error such as no such child, ends the
    // loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // SIGKILL cannot be caught or ignored, so the wait after it can do without a limit.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}
