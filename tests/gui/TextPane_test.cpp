// A text pane on a real X server with the sdl display: 200 lines with colours, bold,
// underline, reverse, links and a long unbroken word, wrapped at the pane's width; then the
// window is made narrower and the whole history wraps again. Both screenshots are checked
// and saved for a person to look at.
#include "Framework.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/TempConfig.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "schemes/Scheme.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const COLORREF kRed = RGB(252, 0, 0), kBlue = RGB(0, 0, 252), kGreen = RGB(0, 147, 0);

// A plain window filled by one text pane.
class PaneFrame : public CWnd {
public:
    COutputWnd pane{1};

protected:
    void OnSize(UINT, int cx, int cy)
    {
        if (pane.m_hWnd)
            pane.MoveWindow(0, 0, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneFrame, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

std::string Line(int i)
{
    switch (i % 8) {
    case 0: return "\x03" "05<\x08" "alice\x08>\x0f Hello everybody, line " + std::to_string(i) + " of the test.";
    case 1: return "\x03" "04" "Red text\x03 and \x03" "00,12white on blue\x03 then \x03" "03green" ;
    case 2: return "\x02" "Bold words\x02 and \x1funderlined words\x1f and \x16reversed words\x16 in one line";
    case 3: return "See http://kestrin.example/news.html or www.kestrin.example for the notes of release " +
                   std::to_string(i);
    case 4: return "A long unbroken word: " + std::string(120, 'w') + " and the end";
    case 5: return "\x03" "13- Notice: the quick brown fox jumps over the lazy dog, again and again, until the "
                   "line is long enough to wrap at least once at this width.";
    case 6: return "\x03" "14! Error lines use another colour \x03" "02,08with a yellow background\x0f here.";
    default: return "<bob> short";
    }
}

// The screen with the window on it, once the display has shown the pane's latest picture.
Surface Shoot(SdlDisplay* sdl, const std::string& xDisplay, HWND top, const RECT& at)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Surface shot;
    while (std::chrono::steady_clock::now() < deadline) {
        PumpPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PumpPending();
        if (!sdl->Presented())
            continue;
        shot = GrabScreen(sdl, xDisplay, top, at.left, at.top, 1024, 768);
        if (CountNear(shot, kRed, 10, at) > 50)
            return shot;
    }
    ADD_FAILURE() << "reaper: the pane did not appear on the X screen within 20 s";
    return shot;
}

void Save(const Surface& shot, const std::string& path)
{
    CString error;
    ASSERT_TRUE(WritePng(shot, path.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << path << std::endl;
}

// The sdl display on the X server, and the client's settings as a first start has them.
struct FreshClient {
    explicit FreshClient(const std::string& xDisplay)
    {
        setenv("DISPLAY", xDisplay.c_str(), 1);
        setenv("KESTRIN_DISPLAY", "sdl", 1);
        sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
        app.SetRegistryKey("Orvanne");
        prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = prefs.get();
    }
    ~FreshClient() { g_state.userPrefs = nullptr; }

    TempConfig config;
    CWinApp app{"Kestrin"};
    SdlDisplay* sdl = nullptr;
    std::unique_ptr<CUserPrefs> prefs;
};

// Runs in a process of its own, so that the display's connection to the X server ends with it.
void ShowAndCheck(const std::string& xDisplay, const std::string& folder)
{
    FreshClient client(xDisplay);
    SdlDisplay* sdl = client.sdl;
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;

    PaneFrame frame;
    const RECT wide{20, 20, 820, 620};
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Kestrin text pane", WS_POPUP | WS_VISIBLE, wide, nullptr, 0));
    ASSERT_TRUE(frame.pane.Create(RECT{0, 0, 800, 600}, &frame, 1));
    for (int i = 0; i < 200; ++i)
        frame.pane.AddText(CellText(Line(i).c_str()));

    const Surface first = Shoot(sdl, xDisplay, frame.m_hWnd, wide);
    Save(first, folder + "/gui-TextPane-wide.png");
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    frame.pane.GetScrollInfo(SB_VERT, &bar, SIF_ALL);
    const int wideRows = bar.nMax + 1;
    EXPECT_GT(wideRows, 200);  // the long lines wrap
    EXPECT_EQ(bar.nPos, bar.nMax - int(bar.nPage) + 1);  // showing the newest lines
    EXPECT_GT(CountNear(first, kRed, 10, wide), 50);
    EXPECT_GT(CountPixels(first, kBlue, wide), 500);  // the blue background run
    EXPECT_GT(CountNear(first, kGreen, 10, wide), 20);
    EXPECT_GT(CountPixels(first, RGB(0, 0, 0), wide), 2000);  // reversed words on black

    const RECT narrow{20, 20, 420, 620};
    frame.MoveWindow(narrow.left, narrow.top, 400, 600);
    const Surface second = Shoot(sdl, xDisplay, frame.m_hWnd, narrow);
    Save(second, folder + "/gui-TextPane-narrow.png");
    frame.pane.GetScrollInfo(SB_VERT, &bar, SIF_ALL);
    EXPECT_GT(bar.nMax + 1, wideRows + 150);
    EXPECT_EQ(bar.nPos, bar.nMax - int(bar.nPage) + 1);
    // Nothing of the pane is left beyond its new right edge.
    EXPECT_EQ(CountNear(second, kRed, 10, RECT{440, 20, 820, 620}), 0);

    frame.DestroyWindow();
    PumpPending();
}

// Every kind of line the client writes for itself, in the colours of fresh settings.
void ShowFreshSettings(const std::string& xDisplay, const std::string& folder)
{
    FreshClient client(xDisplay);
    SdlDisplay* sdl = client.sdl;
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    CUserPrefs& prefs = *client.prefs;
    prefs.m_Highlight = "kestrin";
    auto c = [&](int slot) { return std::string(prefs.ColourCode(slot).c_str()); };
    auto nick = [&](int slot, const char* name) { return c(5) + "\x08" + name + "\x08" + c(slot); };
    const std::vector<std::pair<int, std::string>> lines = {
        {13, c(13) + "- Connected to irc.example.org"},
        {14, c(14) + "! Couldn't find a \x1f" "bogus\x1f command."},
        {0, c(0) + "-> *" + nick(0, "alice") + "* are you there?"},
        {0, c(0) + "<" + nick(0, "alice") + "> the notes are at http://kestrin.example/news.html today"},
        {15, c(0) + "<" + nick(0, "bob") + "> has anyone tried kestrin yet?"},
        {11, c(11) + "<" + nick(11, "me") + "> my own words"},
        {1, c(0) + "-" + nick(0, "bob") + "(#)- " + c(1) + "a notice to the channel"},
        {2, c(2) + "# Joins: " + nick(0, "carol") + " (carol@example.org)"},
        {3, c(3) + "# Parts: " + nick(0, "dave") + " (dave@example.org)"},
        {4, c(4) + "# Quits: " + nick(0, "erin") + " (Connection reset)"},
        {6, c(6) + "# " + nick(6, "frank") + " changes nick to " + nick(6, "frankie")},
        {7, c(7) + "# " + nick(7, "alice") + " sets topic to: " + c(0) + "Welcome"},
        {8, c(8) + "# " + nick(8, "alice") + " changes mode: " + c(0) + "+o bob"},
        {9, c(9) + "! Split between servers \x02hub.example\x02 and \x02leaf.example"},
    };

    PaneFrame frame;
    const RECT area{20, 20, 620, 420};
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Kestrin text pane", WS_POPUP | WS_VISIBLE, area, nullptr, 0));
    ASSERT_TRUE(frame.pane.Create(RECT{0, 0, 600, 400}, &frame, 1));
    for (const auto& [slot, line] : lines)
        frame.pane.AddText(CellText(line.c_str()));

    const Surface shot = Shoot(sdl, xDisplay, frame.m_hWnd, area);
    Save(shot, folder + "/gui-TextPane-fresh.png");
    // Each slot's colour shows on the pane, and none is the pane's own white.
    const CScheme scheme;
    const COLORREF background = scheme.GetBackgroundColour();
    EXPECT_GT(CountPixels(shot, background, area), 100000);
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15}) {
        const COLORREF ink = scheme.GetColourMap().GetColour(prefs.m_Colour[slot]);
        EXPECT_NE(ink, background) << "slot " << slot;
        EXPECT_GT(CountPixels(shot, ink, area), 30) << "slot " << slot;
    }
    frame.DestroyWindow();
    PumpPending();
}

// Runs show in a process of its own (so that the display's connection ends with it) on a fresh
// X server, and checks that it saved its picture.
void OnXServer(void (*show)(const std::string& xDisplay, const std::string& folder), const char* png)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    const std::string folder = std::filesystem::current_path().string();

    EXPECT_TRUE(RunInChildProcess([&] { show(x.Name(), folder); }, 90));
    x.Stop();
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + png));
}

TEST(TextPaneGuiTest, FreshSettingsShowEveryKindOfLineReadably)
{
    OnXServer(&ShowFreshSettings, "gui-TextPane-fresh.png");
}

TEST(TextPaneGuiTest, TwoHundredLinesWrapAndWrapAgainWhenNarrower)
{
    OnXServer(&ShowAndCheck, "gui-TextPane-narrow.png");
}

}  // namespace
