/*
 * Runs Xvfb as a child process and learns through a pipe which display number it chose. Start
 * finds the program with Binary, forks, and reads the pipe until a newline comes or 15 seconds are
 * over; only then is the display name set. Stop ends the child and collects its exit status, both
 * from the destructor and after a start that failed. The state they share is m_pid, which is above
 * zero while there is a child to end.
 */
#include "support/XvfbServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

bool Executable(const std::string& path)
{
    // A folder one may enter also passes X_OK, hence the check for directories.
    return !path.empty() && access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

// Waits for the process to end, up to the limit; true when it has.
bool Reap(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop can keep to its
        // limit.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

std::string XvfbServer::Binary()
{
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    path += ":/usr/bin:/usr/local/bin:/bin";
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (Executable(folder + "/Xvfb"))
            return folder + "/Xvfb";
    }
    return "";
}

XvfbServer::~XvfbServer()
{
    Stop();
}

::testing::AssertionResult XvfbServer::Start(int width, int height)
{
    const std::string binary = Binary();
    if (binary.empty())
        return ::testing::AssertionFailure() << "Xvfb is not installed";
    int fds[2];
    if (pipe(fds) != 0)
        return ::testing::AssertionFailure() << "no pipe for Xvfb's display number";
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: a server resets when its last client leaves, and a client that connects
        // meanwhile (a window manager starting while a test looks whether it is there yet) fails.
        execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves the exit handlers and buffered output copied
        // from the test process alone.
        _exit(127);
    }
    // With this copy open, a child that died early would never give the read below its end of
    // file.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return ::testing::AssertionFailure() << "cannot start Xvfb";
    }
    // Xvfb writes the number it took once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (number.find('\n') == std::string::npos) {
        // Worked out anew each round, so output that arrives in pieces does not stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0)
            break;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    // Digits without the newline may be an incomplete number, so they count as a failure.
    if (number.find('\n') == std::string::npos) {
        Stop();
        return ::testing::AssertionFailure() << "Xvfb did not start within 15 s";
    }
    // "99\n" becomes ":99".
    m_name = ":" + number.substr(0, number.find('\n'));
    return ::testing::AssertionSuccess();
}

void XvfbServer::Stop()
{
    // kill with 0 or -1 would signal a whole group of processes, not one child.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    if (!Reap(m_pid, std::chrono::seconds(5))) {
        kill(m_pid, SIGKILL);
        Reap(m_pid, std::chrono::seconds(5));
    }
    m_pid = -1;
}
