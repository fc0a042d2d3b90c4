// The update check against a real web server on loopback: which version files count as newer,
// up to date or failed, and that the caps and time-outs hold for what the server sends.
#include "core/UpdateCheck.h"

#include "core/MachineId.h"
#include "core/PrivateMessages.h"
#include "support/HttpServer.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kVersionFile = "Software/Kestrin/version.txt";

// The environment variable points the check at the loopback server, and a recording window stands
// in for the main window that receives the outcome.
class UpdateCheckServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once, but GoogleTest still runs TearDown, which therefore tests
        // for a window before destroying it.
        if (!HttpServer::Available())
            GTEST_SKIP() << "python3 is not installed (Debian package \"python3\"); integration test skipped";
        ASSERT_TRUE(server.Start());
        setenv("KESTRIN_UPDATE_SERVER", server.Address().c_str(), 1);
        ASSERT_TRUE(m_main.CreateTop(CRect(0, 0, 100, 100), WS_OVERLAPPEDWINDOW));
    }
    void TearDown() override
    {
        // The time-out outlives the fixture, so it is put back here for the tests that follow one
        // that shortened it.
        SetUpdateCheckTimeout(20000);
        unsetenv("KESTRIN_UPDATE_SERVER");
        if (m_main.GetSafeHwnd()) m_main.DestroyWindow();
        if (HasFailure()) std::cerr << "--- web server log ---\n" << server.Log() << std::flush;
    }

    // What the check posted after its start: the outcome and its value.
    std::pair<WPARAM, LPARAM> Run()
    {
        log.Clear();
        RunUpdateCheck(m_main.GetSafeHwnd());
        // A check posts two messages, the start and then the outcome. The log is cleared first so
        // that an earlier run cannot be counted.
        EXPECT_TRUE(PumpUntil([&] { return log.Of(UM_UpdateCheck).size() == 2; }));
        const std::vector<LoggedMessage> posted = log.Of(UM_UpdateCheck);
        // If a message is missing, the all-ones outcome makes the caller's comparison fail, and
        // posted[1] is not read out of range.
        if (posted.size() != 2) return {~WPARAM(0), 0};
        EXPECT_EQ(posted[0].wParam, WPARAM(UpdateCheckStarted));
        return {posted[1].wParam, posted[1].lParam};
    }

    HttpServer server;
    // Declared before the window, which holds a reference to it: members are built in this order
    // and destroyed in reverse.
    MessageLog log{{UM_UpdateCheck}};

private:
    RecordingWnd m_main{log, "main"};
};

std::string Version(int major, int minor)
{
    return "Major-Version: " + std::to_string(major) + "\nMinor-Version: " + std::to_string(minor) + "\n";
}

struct VersionCase {
    const char* name;
    std::string file;  // empty: there is none
    WPARAM outcome;
    // For a newer version this packs the major number above the low 16 bits: 1.52 gives 1 << 16 |
    // 52, which is 65588. Otherwise it is 0.
    LPARAM value;
};

// GoogleTest finds this through the argument's namespace and prints the case by name in failure
// messages.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << c.name;
}

class VersionFileTest : public UpdateCheckServerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionFileTest, GivesTheOutcome)
{
    if (!GetParam().file.empty()) server.Write(kVersionFile, GetParam().file);
    EXPECT_EQ(Run(), std::make_pair(GetParam().outcome, GetParam().value));
}

// The running version is 1.51, so 1.52 is newer and 1.50 is not. The major number decides first,
// hence 0.60 is older. A missing or negative minor number fails the check instead of counting as
// 0. The oversized file starts with a valid 9.9 and adds 71680 bytes, so only its size can make it
// fail.
INSTANTIATE_TEST_SUITE_P(
    Files, VersionFileTest,
    ::testing::Values(VersionCase{"NextMinor", Version(1, 52), UpdateNewerVersion, 1 << 16 | 52},
                      VersionCase{"Same", Version(1, 51), UpdateUpToDate, 0},
                      VersionCase{"Older", Version(1, 50), UpdateUpToDate, 0},
                      // Older, though its minor number is larger.
                      VersionCase{"ZeroMajor", Version(0, 60), UpdateUpToDate, 0},
                      VersionCase{"NextMajorMinorZero", Version(2, 0), UpdateNewerVersion, 2 << 16},
                      VersionCase{"WindowsLineEnds", "Comment: released\r\nMajor-Version: 3\r\nMinor-Version: 1\r\n",
                                  UpdateNewerVersion, 3 << 16 | 1},
                      VersionCase{"NoMinor", "Major-Version: 2\n", UpdateCheckFailed, 0},
                      VersionCase{"NegativeMinor", "Major-Version: 2\nMinor-Version: -1\n", UpdateCheckFailed, 0},
                      VersionCase{"NotFound", "", UpdateCheckFailed, 0},
                      VersionCase{"LargerThanTheCap", Version(9, 9) + std::string(70 * 1024, '#'), UpdateCheckFailed, 0}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// The request line must carry both the running version and the machine's id, and one check must
// make exactly one request.
TEST_F(UpdateCheckServerTest, AsksForTheVersionFileWithThisInstallationsId)
{
    server.Write(kVersionFile, Version(1, 51));
    EXPECT_EQ(Run().first, WPARAM(UpdateUpToDate));
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(request.substr(0, request.find('\n')),
              "GET /Software/Kestrin/version.txt?version=1.51&id=" + MachineId().str() + " HTTP/1.0");
    EXPECT_NE(request.find("\nHost: " + server.Address() + "\n"), std::string::npos) << request;
}

TEST_F(UpdateCheckServerTest, AReplyWithoutContentLengthFails)
{
    // The file holds a whole reply, status line included, so that Content-Length can be left out.
    // Its 2.0 would otherwise count as newer.
    server.Write(std::string(kVersionFile) + ".raw", "HTTP/1.0 200 OK\r\n\r\n" + Version(2, 0));
    EXPECT_EQ(Run().first, WPARAM(UpdateCheckFailed));
}

TEST_F(UpdateCheckServerTest, AServerThatNeverAnswersFailsAfterTheTimeOut)
{
    server.Write(std::string(kVersionFile) + ".silent", "");
    // Shortened so that the test does not sit through the normal time-out.
    SetUpdateCheckTimeout(500);
    EXPECT_EQ(Run().first, WPARAM(UpdateCheckFailed));
    // The request did arrive, so the failure came from waiting for the answer, and the check did
    // not try again.
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
