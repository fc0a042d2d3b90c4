// Two copies of the program on one settings folder, each a process of its own that loads the
// settings at its start: what one copy changed (set, deleted, whole sections gone or new)
// survives the other's save, whichever saves first and also when both save at once.
#include "base/Profile.h"
#include "base/RegistryStore.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

CProfile Kestrin()
{
    CProfile profile;
    profile.SetApplicationName("Kestrin");
    profile.SetRegistryKey("Orvanne");
    return profile;
}

// A copy of the program in a child process. It loads the settings as it starts, then runs its
// steps one at a time when told to, each ending with a save; a save that fails ends it with 1.
class Copy {
public:
    explicit Copy(std::vector<std::function<void(CProfile&)>> steps)
    {
        int go[2], done[2];
        if (pipe(go) != 0 || pipe(done) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(go[1]);
            close(done[0]);
            RegistryStore::ResetForTests();
            CProfile profile = Kestrin();
            char byte = 'l';
            if (write(done[1], &byte, 1) != 1) _exit(2);
            for (auto& step : steps) {
                if (read(go[0], &byte, 1) != 1) _exit(2);
                step(profile);
                if (!RegistryStore::FlushAll()) _exit(1);
                if (write(done[1], &byte, 1) != 1) _exit(2);
            }
            _exit(0);
        }
        close(go[0]);
        close(done[1]);
        m_go = go[1];
        m_done = done[0];
    }

    ~Copy()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_go >= 0) close(m_go);
        if (m_done >= 0) close(m_done);
    }

    ::testing::AssertionResult Loaded() { return Heard("loaded the settings"); }
    void StartStep()
    {
        const char byte = 'g';
        ASSERT_EQ(write(m_go, &byte, 1), 1);
    }
    ::testing::AssertionResult StepDone() { return Heard("finished a step"); }
    ::testing::AssertionResult Step()
    {
        StartStep();
        return StepDone();
    }

    ::testing::AssertionResult Ends()
    {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        pid_t ended = 0;
        while ((ended = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended != m_pid) return ::testing::AssertionFailure() << "reaper: the copy still runs after 30 s";
        m_pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return ::testing::AssertionFailure() << "the copy ended with status " << status << " (1: a save failed)";
        return ::testing::AssertionSuccess();
    }

private:
    ::testing::AssertionResult Heard(const char* what)
    {
        pollfd p{m_done, POLLIN, 0};
        char byte;
        if (poll(&p, 1, 30000) == 1 && read(m_done, &byte, 1) == 1) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "reaper: the copy never " << what;
    }

    pid_t m_pid = -1;
    int m_go = -1;
    int m_done = -1;
};

const char* const kStart = "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n"
                           "\"Kept\"=\"start\"\n\"DropA\"=\"start\"\n\"DropB\"=\"start\"\n\"Nick\"=\"start\"\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\GoneA]\n\"V\"=\"start\"\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\GoneB]\n\"V\"=\"start\"\n";

// What each copy does: its own value, a value and a section of the start deleted, a new section
// (as the MOTD store adds a record), and "Nick", which copy A writes back as it found it (a
// save writes every field) while copy B changes it.
void ChangesOfA(CProfile& profile)
{
    profile.WriteProfileString("Misc", "A", "a");
    profile.WriteProfileString("Misc", "DropA", nullptr);
    profile.WriteProfileString("GoneA", nullptr, nullptr);
    profile.WriteProfileString("MOTDs\\irc.a.test", "FirstLine", "Welcome to A");
    profile.WriteProfileString("Misc", "Nick", "start");
}

void ChangesOfB(CProfile& profile)
{
    profile.WriteProfileString("Misc", "B", "b");
    profile.WriteProfileString("Misc", "DropB", nullptr);
    profile.WriteProfileString("GoneB", nullptr, nullptr);
    profile.WriteProfileString("MOTDs\\irc.b.test", "FirstLine", "Welcome to B");
    profile.WriteProfileString("Misc", "Nick", "b");
}

}  // namespace

TEST(RegistryCopies, EachCopyKeepsTheOthersChangesInEitherOrder)
{
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A saves first" : "B saves first");
        TempConfig config;
        std::ofstream(config.CurrentUserFile()) << kStart;
        Copy a({ChangesOfA}), b({ChangesOfB});
        ASSERT_TRUE(a.Loaded());
        ASSERT_TRUE(b.Loaded());
        ASSERT_TRUE((aFirst ? a : b).Step());
        ASSERT_TRUE((aFirst ? b : a).Step());
        ASSERT_TRUE(a.Ends());
        ASSERT_TRUE(b.Ends());

        RegistryStore::ResetForTests();
        CProfile next = Kestrin();
        struct Expected {
            const char* section;
            const char* entry;
            const char* value;
        };
        for (const Expected& e : std::vector<Expected>{{"Misc", "Kept", "start"},
                                                       {"Misc", "A", "a"},
                                                       {"Misc", "B", "b"},
                                                       {"Misc", "DropA", "<none>"},
                                                       {"Misc", "DropB", "<none>"},
                                                       {"Misc", "Nick", "b"},
                                                       {"GoneA", "V", "<none>"},
                                                       {"GoneB", "V", "<none>"},
                                                       {"MOTDs\\irc.a.test", "FirstLine", "Welcome to A"},
                                                       {"MOTDs\\irc.b.test", "FirstLine", "Welcome to B"}})
            EXPECT_STREQ(next.GetProfileString(e.section, e.entry, "<none>").c_str(), e.value) << e.section << "/" << e.entry;
    }
}

TEST(RegistryCopies, CopiesSavingAtTheSameTimeLoseNothing)
{
    constexpr int kRounds = 60;
    TempConfig config;
    std::ofstream(config.CurrentUserFile()) << kStart;
    // Each round a value of its own in a shared section and in a section of its own, and the
    // value of the round before deleted from the shared one; every round is saved.
    auto rounds = [](const char* name) {
        return [name](CProfile& profile) {
            for (int i = 0; i < kRounds; ++i) {
                const std::string entry = name + std::to_string(i);
                profile.WriteProfileString("Shared", entry.c_str(), "set");
                profile.WriteProfileString(name, entry.c_str(), "set");
                if (i > 0) profile.WriteProfileString("Shared", (name + std::to_string(i - 1)).c_str(), nullptr);
                if (!RegistryStore::FlushAll()) _exit(1);
            }
        };
    };
    Copy a({rounds("A")}), b({rounds("B")});
    ASSERT_TRUE(a.Loaded());
    ASSERT_TRUE(b.Loaded());
    a.StartStep();
    b.StartStep();
    ASSERT_TRUE(a.StepDone());
    ASSERT_TRUE(b.StepDone());
    ASSERT_TRUE(a.Ends());
    ASSERT_TRUE(b.Ends());

    RegistryStore::ResetForTests();
    CProfile next = Kestrin();
    for (const std::string name : {"A", "B"}) {
        for (int i = 0; i < kRounds; ++i) {
            const std::string entry = name + std::to_string(i);
            EXPECT_STREQ(next.GetProfileString(name.c_str(), entry.c_str(), "<none>").c_str(), "set") << entry;
            EXPECT_STREQ(next.GetProfileString("Shared", entry.c_str(), "<none>").c_str(),
                         i + 1 == kRounds ? "set" : "<none>")
                << entry;
        }
    }
    EXPECT_STREQ(next.GetProfileString("Misc", "Kept", "<none>").c_str(), "start");
}
