// The two picture-button bars on a real X server with the sdl display: a frame with the control
// bar along its top and lines in its pane; then a window with two channel button bars for a
// channel with modes, one for an operator and one for someone else (its mode rows greyed).
// Both screenshots are checked against the bars' pictures and saved for a person to look at.
#include "Framework.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/UserPrefs.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ButtonBarProbe.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/TempConfig.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "windows/ChannelButtons.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// The screen once `ready` holds for it (bounded).
Surface Shoot(SdlDisplay* sdl, const std::string& xDisplay, HWND top, const RECT& at,
              const std::function<bool(const Surface&)>& ready)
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
        if (ready(shot))
            return shot;
    }
    ADD_FAILURE() << "reaper: the window did not appear on the X screen within 20 s";
    return shot;
}

void Save(const Surface& shot, const std::string& path)
{
    CString error;
    ASSERT_TRUE(WritePng(shot, path.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << path << std::endl;
}

// A channel window as the bar sees it: operator or not.
class ChannelWindowStandIn : public CWnd {
public:
    explicit ChannelWindowStandIn(int operatorHere) : m_operator(operatorHere) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CChannelButtons::UM_ChannelIsOperator)
            return m_operator;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_operator;
};

void ShowControlBar(SdlDisplay* sdl, const std::string& xDisplay, const std::string& folder)
{
    auto* frame = new CMDIFrameWnd;
    const RECT at{40, 30, 840, 630};
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at));
    const HWND frameHwnd = frame->m_hWnd;
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    ASSERT_TRUE((new CControlBarWnd)->Create(frame));
    WriteToCurrentOutput("\x03" "03- Welcome to Kestrin. Press Connect to choose a server.");
    WriteToCurrentOutput("\x03" "04! Not connected");

    POINT origin{0, 0};
    g_controlBar->ClientToScreen(&origin);
    const RawBitmap& normal = g_controlBar->GetButtonBar().Normal();
    const auto barPixel = [&](const Surface& s, int x, int y) { return s.GetPixel(origin.x + x, origin.y + y); };
    const Surface shot = Shoot(sdl, xDisplay, frameHwnd, at, [&](const Surface& s) {
        return barPixel(s, 20, 12) == PictureColour(normal, 20, 12) && CountNear(s, RGB(252, 0, 0), 10, at) > 20;
    });
    Save(shot, folder + "/gui-ControlBar.png");
    // The five buttons as drawn, white beside them, the pane's coloured lines.
    for (const POINT p : {POINT{4, 20}, POINT{60, 12}, POINT{100, 40}, POINT{150, 20}, POINT{185, 12}, POINT{210, 44}})
        EXPECT_EQ(barPixel(shot, p.x, p.y), PictureColour(normal, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(barPixel(shot, 400, 44), kWhite);
    RECT pane;
    g_controlBar->GetOutputPane()->GetWindowRect(&pane);
    EXPECT_GT(CountNear(shot, RGB(0, 147, 0), 10, pane), 20);
    EXPECT_GT(CountNear(shot, RGB(252, 0, 0), 10, pane), 20);
    // The frame's workspace starts below the bar.
    RECT client;
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    EXPECT_EQ(client.top, origin.y + 45);

    DestroyWindow(frameHwnd);
    PumpPending();
    delete g_controlBar;
}

void ShowChannelButtons(SdlDisplay* sdl, const std::string& xDisplay, const std::string& folder)
{
    CWnd top;
    const RECT at{100, 100, 340, 220};
    ASSERT_TRUE(top.CreateEx(0, nullptr, "#kestrin", WS_POPUP | WS_VISIBLE, at, nullptr, 0));
    ChannelWindowStandIn operatorWindow(1), otherWindow(0);
    ASSERT_TRUE(operatorWindow.Create(nullptr, "operator", WS_CHILD | WS_VISIBLE, RECT{10, 20, 110, 99}, &top, 1));
    ASSERT_TRUE(otherWindow.Create(nullptr, "other", WS_CHILD | WS_VISIBLE, RECT{130, 20, 230, 99}, &top, 2));
    CChannelButtons forOperator("#kestrin"), forOther("#kestrin");
    ASSERT_TRUE(forOperator.Create(RECT{0, 0, 100, 79}, &operatorWindow, 0x4003));
    ASSERT_TRUE(forOther.Create(RECT{0, 0, 100, 79}, &otherWindow, 0x4003));
    g_networkControl->HandleLine(":op!o@example.org MODE #kestrin +nskl secret 25");

    const RawBitmap& normal = forOperator.GetButtonBar().Normal();
    const RawBitmap& alternate = forOperator.GetButtonBar().Pressed();
    const COLORREF stipple = StippleColour(normal);
    const POINT op{at.left + 10, at.top + 20}, other{at.left + 130, at.top + 20};
    const Surface shot = Shoot(sdl, xDisplay, top.m_hWnd, at, [&](const Surface& s) {
        return s.GetPixel(op.x + 48, op.y + 5) == PictureColour(normal, 48, 5) &&
               s.GetPixel(other.x + 49, other.y + 4) == stipple;
    });
    Save(shot, folder + "/gui-ChannelButtons.png");
    // Modes n and s on (the normal picture), i and t off (the alternate); the large buttons alike.
    for (const POINT p : {POINT{48, 5}, POINT{92, 6}, POINT{20, 50}, POINT{85, 45}})
        EXPECT_EQ(shot.GetPixel(op.x + p.x, op.y + p.y), PictureColour(normal, p.x, p.y)) << p.x << "," << p.y;
    for (const POINT p : {POINT{40, 5}, POINT{60, 6}})
        EXPECT_EQ(shot.GetPixel(op.x + p.x, op.y + p.y), PictureColour(alternate, p.x, p.y)) << p.x << "," << p.y;
    // The other user's mode and key rows are greyed with the stipple; the topic is not.
    int greyed = 0;
    for (int y = 1; y <= 34; ++y)
        for (int x = y >= 18 ? 1 : 37; x <= 99; ++x)
            greyed += (x + y) % 2 == 1 && shot.GetPixel(other.x + x, other.y + y) == stipple;
    EXPECT_GT(greyed, 800);  // the key's and the limit's fields are written over
    EXPECT_EQ(shot.GetPixel(other.x + 3, other.y + 4), PictureColour(normal, 3, 4));
    // Both write the key and the limit on their grey fields.
    for (const POINT bar : {op, other})
        for (const RECT field : {RECT{14, 20, 44, 32}, RECT{62, 20, 95, 32}})
            EXPECT_GT(CountNear(shot, RGB(0, 0, 0), 60,
                                RECT{bar.x + field.left, bar.y + field.top, bar.x + field.right, bar.y + field.bottom}),
                      5);
    top.DestroyWindow();
    PumpPending();
}

// Runs in a process of its own, so that the display's connection to the X server ends with it.
void ShowAndCheck(const std::string& xDisplay, const std::string& folder)
{
    setenv("DISPLAY", xDisplay.c_str(), 1);
    setenv("KESTRIN_DISPLAY", "sdl", 1);
    auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    TempConfig config;
    CWinApp app("Kestrin");
    app.SetRegistryKey("Orvanne");
    auto prefs = std::make_unique<CUserPrefs>();
    g_state.userPrefs = prefs.get();
    auto network = std::make_unique<CNetworkControl>();

    ShowControlBar(sdl, xDisplay, folder);
    ShowChannelButtons(sdl, xDisplay, folder);

    network.reset();
    g_state.userPrefs = nullptr;
}

TEST(ButtonBarsGuiTest, TheControlBarAndChannelButtonsForAnOperatorAndForOthers)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    const std::string folder = std::filesystem::current_path().string();

    EXPECT_TRUE(RunInChildProcess([&] { ShowAndCheck(x.Name(), folder); }, 90));
    x.Stop();
    EXPECT_TRUE(std::filesystem::exists(folder + "/gui-ControlBar.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/gui-ChannelButtons.png"));
}

}  // namespace
