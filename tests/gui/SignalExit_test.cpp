// On a real X server, Kestrin ended by a signal or by the display's own quit leaves through its
// exit path and saves what it holds: SDL, left to itself, would swallow SIGTERM and Ctrl+C.
#include "base/RegistryStore.h"
#include "support/OutsideProcess.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SignalExitGuiTest, SignalsAndTheDisplaysQuitSaveTheSettings)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start());
    const struct {
        const char* name;
        int signal;  // 0: the display's quit
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"the display's quit", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfig config;
        TempDir home;
        // The desktop's message bus library, which SDL loads, leaves a buffer behind at exit.
        home.Write("leaks.supp", "leak:libdbus-1.so\n");
        OutsideProcess kestrin;
        const std::vector<std::string> arguments = c.signal ? std::vector<std::string>{} : std::vector<std::string>{"display-quit"};
        ASSERT_TRUE(kestrin.Start(STAND_IN_KESTRIN, arguments,
                                  {{"KESTRIN_HOME", home.Path()}, {"KESTRIN_DISPLAY", "sdl"}, {"KESTRIN_AUDIO", "null"},
                                   {"DISPLAY", x.Name()}, {"WAYLAND_DISPLAY", ""},
                                   {"LSAN_OPTIONS", "suppressions=" + (home / "leaks.supp") + ":print_suppressions=0"}}));
        ASSERT_TRUE(kestrin.WaitForLine("ready sdl", 60));
        if (c.signal) kestrin.Signal(c.signal);
        EXPECT_TRUE(kestrin.ExitsWith(0, 60));

        RegistryStore::ResetForTests();
        CWinApp reader("Kestrin");
        reader.SetRegistryKey("Orvanne");
        EXPECT_EQ(reader.GetProfileString("Nicknames", "Name1"), "Signalled");
    }
    x.Stop();
}

}  // namespace
