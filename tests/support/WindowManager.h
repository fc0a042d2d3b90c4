// A real window manager (openbox, from Debian) on a test's X server, so that gui tests also see
// the program as a desktop user does: decorated, placed, resized and focused by the manager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <sys/types.h>

class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // The openbox program on PATH or in the system folders; "" when it is not installed.
    static std::string Binary();

    // Starts the manager on the display and waits (bounded) until it has taken the screen
    // (it announces itself on the root window).
    ::testing::AssertionResult Start(const std::string& display);
    // Ends it (SIGTERM, then SIGKILL after a bound).
    void Stop();

private:
    pid_t m_pid = -1;
    std::string m_home;
};

// Whether a window manager has announced itself on the display's root window.
bool XWindowManagerRunning(const std::string& display);
