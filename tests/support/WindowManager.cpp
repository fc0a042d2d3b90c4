/*
 * Runs openbox as a child process on an X display for the length of a test. Start forks it with a
 * temporary home folder and polls XWindowManagerRunning, which reads a property of the root
 * window. Stop, which the destructor also calls, ends the child and deletes the home, and it
 * clears up after a Start that failed halfway as well.
 */
#include "support/WindowManager.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

bool Executable(const std::string& path)
{
    // Folders can pass the X_OK check too, so they are ruled out separately.
    return !path.empty() && access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

// Polls with WNOHANG instead of blocking, so that the wait has a bound. False means that the child
// was not collected within the limit.
bool Reap(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

bool XWindowManagerRunning(const std::string& display)
{
#if __has_include(<X11/Xlib.h>)
    // Loaded at run time, so this function needs no linking against Xlib; without the library the
    // answer is false.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return false;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    // DefaultRootWindow is a macro in Xlib.h, so the exported function of the same purpose is
    // looked up.
    auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(x11, "XDefaultRootWindow"));
    auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
    auto property = reinterpret_cast<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                             unsigned long*, unsigned char**)>(dlsym(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFree"));
    bool running = false;
    Display* x = open && close && root && intern && property && release ? open(display.c_str()) : nullptr;
    if (x) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom check = intern(x, "_NET_SUPPORTING_WM_CHECK", False);
        // Asks for one item at most. A missing property also returns Success, with no type and a
        // count of 0, so the type and count decide.
        if (property(x, root(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success) {
            running = type == XA_WINDOW && count == 1;
            // Xlib allocates the returned data, and the caller has to free it with XFree.
            if (data)
                release(data);
        }
        // The connection has to be closed before dlclose unloads the code that does it.
        close(x);
    }
    dlclose(x11);
    return running;
#else
    (void)display;
    return false;
#endif
}

std::string WindowManager::Binary()
{
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    // The system folders come last, so a program on PATH wins, and they are searched even when
    // PATH is unset.
    path += ":/usr/bin:/usr/local/bin:/bin";
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (Executable(folder + "/openbox"))
            return folder + "/openbox";
    }
    return "";
}

WindowManager::~WindowManager()
{
    Stop();
}

::testing::AssertionResult WindowManager::Start(const std::string& display)
{
    const std::string binary = Binary();
    if (binary.empty())
        return ::testing::AssertionFailure() << "openbox is not installed";
    // A home of its own, so that no user configuration or session of the machine's comes in.
    char folder[] = "/tmp/kestrin-wm-XXXXXX";
    if (!mkdtemp(folder))
        return ::testing::AssertionFailure() << "no folder for the window manager";
    m_home = folder;
    m_pid = fork();
    if (m_pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", m_home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CONFIG_DIRS");
        execl(binary.c_str(), "openbox", "--sm-disable", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process, and the parent notices the ended child in its wait
        // loop.
        _exit(127);
    }
    if (m_pid < 0)
        return ::testing::AssertionFailure() << "cannot start openbox";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!XWindowManagerRunning(display)) {
        // Checked on every round, so a child that dies early ends the wait at once. It has been
        // reaped by then, and m_pid is cleared so that Stop does not signal a process id that may
        // be in use again.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return ::testing::AssertionFailure() << "openbox ended before it took the screen";
        }
        // m_pid stays set on this path, which lets Stop end the child that is still running.
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "openbox did not take the screen within 15 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionSuccess();
}

void WindowManager::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        if (!Reap(m_pid, std::chrono::seconds(5))) {
            kill(m_pid, SIGKILL);
            Reap(m_pid, std::chrono::seconds(5));
        }
        m_pid = -1;
    }
    // Separate from the process check, because a failed fork or an early exit leaves a home folder
    // but no child.
    if (!m_home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
        m_home.clear();
    }
}
