// A newcomer's first steps, as ./run gives them. From a fresh home with none of the XDG variables,
// the local network and Kestrin start the way ./run starts them (scripts/localnet.sh); then,
// through the X server's input only: the tip of the day and the welcome tip are acknowledged, the control bar's first
// button opens the connect dialog and Return takes its default button (the local network, which
// ./run made the first server); a click on the control bar's text pane opens the command line,
// where "/join #kestrin" is typed; a line typed into the channel window reaches a second real
// client in #kestrin, whose answer shows in the channel window. Then Kestrin is closed as a window
// manager closes it, and all that again as a second ./run (same home: the network must be back on
// its port for the server that ./run stored), and once more under a window manager, where every
// window is found wherever the manager put it.
#include "Framework.h"
#include "support/LoopbackSocket.h"
#include "support/NgircdServer.h"
#include "support/OutsideProcess.h"
#include "support/PeerClient.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/XInput.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "windows/ChannelButtons.h"
#include "windows/ControlBarWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgramClass = "kestrin";
constexpr const char* kChannel = "#kestrin";
constexpr const char* kPeerNick = "pat";
// ./run makes the nickname from the login name.
constexpr const char* kUser = "newbie";
// The program's own titles for the windows the newcomer meets.
constexpr const char* kFrameTitle = "Kestrin";
constexpr const char* kTipTitle = "For your information...";
constexpr const char* kTipOfTheDayTitle = "Tip of the day";
constexpr const char* kConnectTitle = "Connect";
constexpr const char* kUpdateTitle = "Update check";
const COLORREF kWhite = RGB(255, 255, 255);

struct Round {
    const char* prefix;  // of the screenshots' names
    const char* label;   // in the line said
    bool firstRun;       // no settings yet: the server's MOTD is new, and opens its window
};

// ---- The screen -------------------------------------------------------------------------------

Surface Screen(const std::string& display)
{
    return FromScreenshot(GrabXScreen(display));
}

// The screen once two pictures a moment apart are the same (within 10 s).
Surface SteadyScreen(const std::string& display)
{
    Surface last = Screen(display);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Surface next = Screen(display);
        bool same = next.Width() == last.Width() && next.Height() == last.Height();
        for (int y = 0; same && y < next.Height(); ++y)
            same = std::equal(next.Row(y), next.Row(y) + next.Stride(), last.Row(y));
        if (same)
            return next;
        last = std::move(next);
    }
    return last;
}

// Waits until `ready` holds for the screen; a failure names `what` when that does not come in time.
::testing::AssertionResult WaitForScreen(const std::string& display, const std::string& what,
                                         const std::function<bool(const Surface&)>& ready, int seconds = 30)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        const Surface shot = Screen(display);
        if (!shot.IsEmpty() && ready(shot))
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ::testing::AssertionFailure() << what << " did not come within " << seconds << " s";
}

int Differing(const Surface& a, const Surface& b, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// The smallest rectangle round the pixels of the area that differ; empty when none does.
RECT DifferenceBox(const Surface& a, const Surface& b, const RECT& area)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left < box.right ? box : RECT{};
}

int CountNot(const Surface& image, COLORREF background, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += image.GetPixel(x, y) != background;
    return n;
}

// The lines of text in an area of one background: runs of rows that hold pixels of another colour.
int TextLines(const Surface& image, COLORREF background, const RECT& area)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top; y < area.bottom; ++y) {
        const bool inked = CountNot(image, background, RECT{area.left, y, area.right, y + 1}) >= 2;
        lines += inked && !inLine;
        inLine = inked;
    }
    return lines;
}

RECT Clipped(RECT r, const Surface& image)
{
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, image.Width());
    r.bottom = std::min<LONG>(r.bottom, image.Height());
    return r;
}

void Save(const Surface& shot, const std::string& name)
{
    SavePicture(shot, (std::filesystem::current_path() / name).string());
}

// ---- The program's windows --------------------------------------------------------------------

std::optional<XTopWindow> FindWindow(const std::string& display, const std::string& title)
{
    for (const XTopWindow& window : XProgramWindows(display, kProgramClass))
        if (window.title == title)
            return window;
    return std::nullopt;
}

std::string WindowsShown(const std::string& display)
{
    std::ostringstream list;
    for (const XTopWindow& window : XProgramWindows(display, kProgramClass))
        list << " \"" << window.title << "\" " << window.width << "x" << window.height << "+" << window.x << "+"
             << window.y << ";";
    return list.str();
}

::testing::AssertionResult WaitForWindow(const std::string& display, const std::string& title, XTopWindow* found = nullptr,
                                         int seconds = 60)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        if (auto window = FindWindow(display, title)) {
            if (found)
                *found = *window;
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ::testing::AssertionFailure() << "no window \"" << title << "\" came within " << seconds
                                         << " s; on the screen:" << WindowsShown(display);
}

bool WaitUntilClosed(const std::string& display, const std::string& title, int seconds = 30)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (FindWindow(display, title)) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The main window's client area on the screen: inside the frame that the program draws itself,
// unless a window manager draws the frame.
RECT ClientArea(const Surface& shot, const XTopWindow& frame)
{
    const COLORREF corner = shot.GetPixel(frame.x + 4, frame.y + 5);
    if (corner != GetSysColor(COLOR_ACTIVECAPTION) && corner != GetSysColor(COLOR_INACTIVECAPTION))
        return RECT{frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
    const FrameLayout layout = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, frame.width, frame.height);
    return RECT{frame.x + layout.client.left, frame.y + layout.client.top, frame.x + layout.client.right,
                frame.y + layout.client.bottom};
}

// The control bar's text pane: the white area right of the bar's buttons (an empty pane, read
// before connecting), less the room of a scroll bar.
RECT TextPane(const Surface& shot, const RECT& client)
{
    const int row = client.top + CControlBarWnd::Height / 2;
    int left = client.left + 100;
    while (left < client.right && !(shot.GetPixel(left, row) == kWhite && shot.GetPixel(left + 30, row) == kWhite))
        ++left;
    return RECT{left, client.top + 2, client.right - 20, client.top + CControlBarWnd::Height - 3};
}

// The workspace between the control bar and the switch bar.
RECT Workspace(const RECT& client)
{
    return RECT{client.left, client.top + CControlBarWnd::Height + 2, client.right, client.bottom - 30};
}

// ---- One run ----------------------------------------------------------------------------------

class NewcomerGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbServer::Binary().empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
        if (!NgircdServer::Available())
            GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
        if (!PeerClient::Available())
            GTEST_SKIP() << "the second client is not installed (Debian packages \"" << PeerClient::Packages()
                         << "\"); gui test skipped";
        ASSERT_TRUE(m_x.Start(1024, 768));
        // The desktop's message bus library, which SDL loads, leaves a buffer behind at exit.
        m_home.Write("leaks.supp", "leak:libdbus-1.so\n");
        m_home.MakeFolder("home");
        m_home.MakeFolder("program");
        m_port = FreeLoopbackPort();
        ASSERT_NE(m_port, 0);
    }

    // Starts the local network and Kestrin as ./run does, in a clean environment.
    void StartAsRunDoes(OutsideProcess& run)
    {
        std::vector<std::string> arguments{
            "-i",
            "HOME=" + (m_home / "home"),
            "PATH=/usr/bin:/bin",
            std::string("USER=") + kUser,
            "DISPLAY=" + m_x.Name(),
            "KESTRIN_AUDIO=null",
            "KESTRIN_HOME=" + (m_home / "program"),
            "LSAN_OPTIONS=suppressions=" + (m_home / "leaks.supp") + ":print_suppressions=0",
            // Kept off the internet: the update check finds nobody here.
            "KESTRIN_UPDATE_SERVER=127.0.0.1:9",
            "LOCALNET_DIR=" + (m_home / "localnet"),
        };
        // Every run wants the test's port, as ./run's want 7000.
        arguments.push_back("LOCALNET_PORT=" + std::to_string(m_port));
        arguments.insert(arguments.end(), {"bash", "-c", "set -euo pipefail; source \"$1\"; localnet_run \"$2\"", "run",
                                           std::string(KESTRIN_SOURCE_DIR) + "/scripts/localnet.sh", KESTRIN_PROGRAM});
        ASSERT_TRUE(run.Start("/usr/bin/env", arguments, {}));
    }

    // The port in the network's configuration once it takes connections there.
    ::testing::AssertionResult NetworkPort(uint16_t& port)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            std::ifstream config(m_home / "localnet/ngircd.conf");
            for (std::string line; std::getline(config, line);)
                if (line.rfind("\tPorts = ", 0) == 0) {
                    port = uint16_t(std::stoi(line.substr(9)));
                    if (AcceptsOnLoopback(port))
                        return ::testing::AssertionSuccess();
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionFailure() << "the local network did not start";
    }

    void NewcomerRound(const Round& round)
    {
        const std::string& display = m_x.Name();
        const std::string prefix = std::string("gui-Newcomer-") + round.prefix;
        OutsideProcess run;
        // However the round ends, ./run's way out ends Kestrin and the network: as on a logout.
        struct EndRun {
            OutsideProcess& run;
            ~EndRun()
            {
                run.Signal(SIGTERM);
                (void)run.ExitsWith(0, 30);
            }
        } endRun{run};
        ASSERT_NO_FATAL_FAILURE(StartAsRunDoes(run));

        // The network keeps its port across runs, so the server that the first run stored reaches it.
        uint16_t port = 0;
        ASSERT_TRUE(NetworkPort(port));
        ASSERT_EQ(port, m_port) << "the local network left its port";
        PeerClient peer;
        ASSERT_TRUE(peer.Connect(port, kPeerNick));
        ASSERT_TRUE(peer.Join(kChannel));

        // Every start shows the tip of the day (./run named the user), then the welcome tip; OK is
        // the default button of each.
        ASSERT_TRUE(WaitForWindow(display, kTipOfTheDayTitle));
        ASSERT_TRUE(XPressKey(display, "Return")) << "the X test extension (libXtst) is missing";
        ASSERT_TRUE(WaitUntilClosed(display, kTipOfTheDayTitle)) << "Return did not close the tip of the day";
        ASSERT_TRUE(WaitForWindow(display, kTipTitle));
        ASSERT_TRUE(XPressKey(display, "Return")) << "the X test extension (libXtst) is missing";
        ASSERT_TRUE(WaitUntilClosed(display, kTipTitle)) << "Return did not answer the welcome tip";

        XTopWindow frame;
        ASSERT_TRUE(WaitForWindow(display, kFrameTitle, &frame));
        const Surface start = SteadyScreen(display);
        const RECT client = ClientArea(start, frame);
        const RECT pane = TextPane(start, client);
        const RECT workspace = Workspace(client);
        ASSERT_LT(pane.left, pane.right - 50) << "no text pane in the control bar; the frame is at " << frame.x << ","
                                              << frame.y;

        // Connect: the bar's first button, then the dialog's default button.
        ASSERT_TRUE(XClickAt(display, client.left + 20, client.top + 17));
        ASSERT_TRUE(WaitForWindow(display, kConnectTitle, nullptr, 30)) << "the connect button did not open the connect dialog";
        ASSERT_TRUE(XPressKey(display, "Return"));
        // Registered: the dialog closes, and the server's lines show in the text pane. A first
        // connection asks about update checks; the newcomer agrees.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        bool connected = false;
        while (!connected && Clock::now() < deadline) {
            if (FindWindow(display, kUpdateTitle)) {
                ASSERT_TRUE(XPressKey(display, "Return"));
                ASSERT_TRUE(WaitUntilClosed(display, kUpdateTitle)) << "Return did not answer the update question";
            }
            connected = !FindWindow(display, kConnectTitle) && !FindWindow(display, kUpdateTitle) &&
                        CountNot(Screen(display), kWhite, pane) > 200;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(connected) << "the connection did not come up; on the screen:" << WindowsShown(display);
        const Surface joinedBefore = SteadyScreen(display);
        Save(joinedBefore, prefix + "1-connected.png");
        EXPECT_GT(CountNot(joinedBefore, kWhite, pane), 300) << "no server text in the control bar's pane";
        if (round.firstRun) {
            // A new MOTD opens its window: a large white pane in the workspace.
            EXPECT_GT(CountNear(joinedBefore, kWhite, 0, workspace), 40000) << "no MOTD window";
        }

        // The command line: a click on the text pane opens it in the workspace.
        ASSERT_TRUE(XClickAt(display, (pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2));
        ASSERT_TRUE(WaitForScreen(display, "the command-line window (after a click on the control bar's text pane)",
                                  [&](const Surface& s) { return Differing(s, joinedBefore, workspace) > 1000; }));
        const Surface commandLine = SteadyScreen(display);
        ASSERT_TRUE(XTypeText(display, std::string("/join ") + kChannel));
        ASSERT_TRUE(XPressKey(display, "Return"));
        ASSERT_TRUE(peer.WaitForJoin(kChannel, kUser)) << "the typed /join did not reach the server";

        // The channel window, in front, with the two of them in its nick list.
        ASSERT_TRUE(WaitForScreen(display, "the channel window", [&](const Surface& s) {
            const RECT box = DifferenceBox(s, commandLine, workspace);
            return box.right - box.left > 250 && box.bottom - box.top > 200;
        }));
        const Surface joined = SteadyScreen(display);
        Save(joined, prefix + "2-joined.png");
        const RECT channel = DifferenceBox(joined, commandLine, workspace);
        const int namesTop = channel.top + kThickFrame + kCaptionHeight + kCaptionGap + CChannelButtons::Height + 2;
        const RECT names = Clipped(RECT{channel.right - 100, namesTop, channel.right - 8, channel.bottom - 8}, joined);
        EXPECT_GE(TextLines(joined, kWhite, names), 2) << "the nick list does not show both nicks; the channel window is at "
                                                       << channel.left << "," << channel.top << "-" << channel.right
                                                       << "," << channel.bottom;

        // A line typed into the channel window reaches the other client, whose answer shows.
        const std::string hello = std::string("Hello from Kestrin, ") + round.label + " run";
        ASSERT_TRUE(XTypeText(display, hello));
        ASSERT_TRUE(XPressKey(display, "Return"));
        ASSERT_TRUE(peer.WaitForMessage(kChannel, hello)) << "the line typed into the channel window was not sent";
        const Surface said = SteadyScreen(display);
        // The channel's text pane: left of the nick list, above the input line.
        const RECT talk = Clipped(RECT{channel.left, channel.top + kThickFrame + kCaptionHeight, names.left, channel.bottom - 24}, said);
        ASSERT_TRUE(peer.Say(kChannel, std::string("Welcome, ") + kUser + "!"));
        ASSERT_TRUE(WaitForScreen(display, "the answer in the channel window",
                                  [&](const Surface& s) { return Differing(s, said, talk) > 100; }));
        const Surface answered = SteadyScreen(display);
        Save(answered, prefix + "3-answered.png");
        const RECT answer = DifferenceBox(answered, said, workspace);
        EXPECT_TRUE(answer.left >= talk.left && answer.right <= talk.right && answer.top >= talk.top && answer.bottom <= talk.bottom)
            << "the screen changed outside the channel's text: " << answer.left << "," << answer.top << "-" << answer.right
            << "," << answer.bottom;

        // Closed as a window manager closes it: Kestrin ends, and the network with it.
        ASSERT_TRUE(XAskToClose(display, frame.id));
        EXPECT_TRUE(run.ExitsWith(0, 60));
        EXPECT_FALSE(AcceptsOnLoopback(port)) << "the local network still runs after Kestrin ended";
    }

    XvfbServer m_x;
    TempDir m_home;
    uint16_t m_port = 0;
};

TEST_F(NewcomerGuiTest, ConnectsJoinsAndTalksOnTheLocalNetworkAgainAndUnderAWindowManager)
{
    ASSERT_NO_FATAL_FAILURE(NewcomerRound({"", "first", true}));
    ASSERT_NO_FATAL_FAILURE(NewcomerRound({"again-", "second", false}));
    WindowManager manager;
    ASSERT_TRUE(manager.Start(m_x.Name()));
    ASSERT_NO_FATAL_FAILURE(NewcomerRound({"wm-", "managed", false}));
}

}  // namespace
