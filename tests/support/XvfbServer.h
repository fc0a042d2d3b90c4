// A virtual X server (Xvfb) for tests of the sdl display: started on a display number of its own
// choosing (-displayfd), waited for, and stopped again. Skip-worthy only when Xvfb is missing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <sys/types.h>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The Xvfb program on PATH or in the system folders; "" when it is not installed.
    static std::string Binary();

    // Starts a screen of width x height at 24 bits and waits (bounded) until it takes clients.
    ::testing::AssertionResult Start(int width = 1024, int height = 768);
    // Ends the server (SIGTERM, then SIGKILL after a bound).
    void Stop();

    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};
