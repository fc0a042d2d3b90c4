// Kestrin ended from outside (a logout, Ctrl+C in its terminal, kill) leaves through its exit
// path, so what it holds is saved. Each case starts the application object in a process of its
// own, with a plain frame standing in for the main frame, and ends it with a signal.
#include "base/RegistryStore.h"
#include "support/OutsideProcess.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SignalExit, EachTerminationSignalSavesTheSettings)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        TempConfig config;
        TempDir home;
        OutsideProcess kestrin;
        ASSERT_TRUE(kestrin.Start(STAND_IN_KESTRIN, {}, {{"KESTRIN_HOME", home.Path()}, {"KESTRIN_DISPLAY", "headless"}}));
        ASSERT_TRUE(kestrin.WaitForLine("ready headless", 60));
        kestrin.Signal(signal);
        EXPECT_TRUE(kestrin.ExitsWith(0, 60));

        RegistryStore::ResetForTests();
        CWinApp reader("Kestrin");
        reader.SetRegistryKey("Orvanne");
        EXPECT_EQ(reader.GetProfileString("Nicknames", "Name1"), "Signalled");
    }
}

// A worker still busy at exit (a fetch waiting on its time-out) ends with the process instead of
// meeting the statics as they are destroyed.
TEST(SignalExit, AWorkerStillRunningEndsWithTheProgram)
{
    TempConfig config;
    TempDir home;
    OutsideProcess kestrin;
    ASSERT_TRUE(kestrin.Start(STAND_IN_KESTRIN, {"worker"}, {{"KESTRIN_HOME", home.Path()}, {"KESTRIN_DISPLAY", "headless"}}));
    ASSERT_TRUE(kestrin.WaitForLine("ready headless", 60));
    kestrin.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.ExitsWith(0, 60));

    RegistryStore::ResetForTests();
    CWinApp reader("Kestrin");
    reader.SetRegistryKey("Orvanne");
    EXPECT_EQ(reader.GetProfileString("Nicknames", "Name1"), "Signalled");
}

}  // namespace
