// Kestrin ended from outside (a logout, Ctrl+C in its terminal, kill) leaves through its exit
// path, so what it holds is saved, and its exit status tells whether that worked. Each case
// starts the application object in a process of its own, with a plain frame standing in for the
// main frame (or the kestrin program itself), and ends it with a signal.
#include "base/RegistryStore.h"
#include "support/OutsideProcess.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

namespace {

// Kestrin itself, headless, whose files may not grow past 512 bytes: every save of its settings
// fails (as on a full disk), also for root. Its stderr comes with its stdout.
TEST(SignalExit, TheExitStatusIsOneWhenTheLastSaveFailed)
{
    TempConfig config;
    TempDir home;
    std::ofstream(config.CurrentUserFile())
        << "Windows Registry Editor Version 5.00\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"full\"\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=dword:00000001\n"
                  "\"Tip of the Day\"=dword:00000000\n"
           "\"Last Web check\"=dword:" << std::hex << std::setw(8) << std::setfill('0') << unsigned(std::time(nullptr))
        << "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=dword:00000001\n";
    const std::string before = ReadFile(config.CurrentUserFile());
    OutsideProcess kestrin;
    ASSERT_TRUE(kestrin.Start("/bin/sh", {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" 2>&1", KESTRIN_PROGRAM},
                              {{"KESTRIN_HOME", home.Path()}, {"KESTRIN_DISPLAY", "headless"}, {"KESTRIN_AUDIO", "null"},
                               {"KESTRIN_CONFIG_DIR", config.Folder()}}));
    // A save while it runs fails, and its box (closed, as headless boxes nobody answers are)
    // names the file and the reason.
    const std::string reason = std::string("cannot write it: ") + std::strerror(EFBIG);
    ASSERT_TRUE(kestrin.WaitForLine("kestrin: unexpected message box \"Settings not saved\": Kestrin could not save "
                                    "its settings to " + config.CurrentUserFile() + ": " + reason + ".",
                                    60));
    kestrin.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.ExitsWith(1, 60));
    EXPECT_EQ(ReadFile(config.CurrentUserFile()), before) << "the old file is kept";
}

}  // namespace
