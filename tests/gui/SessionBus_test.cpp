// A desktop without a session bus (no DBUS_SESSION_BUS_ADDRESS, as under `env -i`): the program's
// display launches no bus of its own. The launch was a fork and exec while the program's threads
// ran (in the sanitizer build the forked child could hang for good, and start-up with it), and
// where the launcher is installed its daemon outlived the program.
#include "tests/gui/DesktopSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SessionBusTest : public DesktopSession {};

TEST_P(SessionBusTest, WithoutASessionBusTheDisplayLaunchesNone)
{
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A bus launcher first on the search path, which only says that it ran.
    TempDir bin;
    const std::string marker = bin / "launched";
    bin.Write("dbus-launch", "#!/bin/sh\ntouch '" + marker + "'\nexit 1\n");
    chmod((bin / "dbus-launch").c_str(), 0755);
    const std::string path = bin.Path() + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    RunOnDesktop([&](const std::string& x) {
        auto* window = new CFrameWnd;
        ASSERT_TRUE(window->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300}));
        ASSERT_TRUE(WaitForShown(x, "Kestrin"));
        EXPECT_FALSE(std::filesystem::exists(marker)) << "a session bus was launched for the program";
        window->DestroyWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, SessionBusTest, ::testing::Values(Desktop::Bare), DesktopName);

}  // namespace
