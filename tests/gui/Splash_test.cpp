// The splash on a real X server with the sdl display, on its own loader thread: the title
// picture, a status text and the first pictures of the strip. The screenshot is checked and
// saved for a person to look at.
#include "Framework.h"
#include "base/SingleLock.h"
#include "core/LoaderThread.h"
#include "core/LoaderWindow.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ChildProcess.h"
#include "support/LoopTicker.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

// The splash's place on the 1024 x 768 screen.
const RECT kSplash{212, 174, 812, 594};
// The colours of the title picture's sky at its top and of the status panel.
const COLORREF kSky = RGB(10, 28, 56);
const COLORREF kPanel = RGB(240, 238, 232);

struct Look {
    COLORREF back;
    COLORREF mark;
    int shape;  // 0 disc, 1 diamond, 2 ring, 3 bars
};
const Look kLooks[] = {
    {RGB(250, 236, 200), RGB(200, 60, 40), 0},
    {RGB(214, 236, 250), RGB(28, 108, 140), 1},
    {RGB(222, 246, 222), RGB(48, 140, 72), 2},
    {RGB(240, 230, 250), RGB(120, 60, 160), 3},
};

// A 48 x 48 plug-in or module picture: a shape on a pale ground.
std::unique_ptr<RawBitmap> Picture(const Look& look)
{
    auto picture = std::make_unique<RawBitmap>(48, 48, TRUE);
    BYTE* bits = picture->DetachBits();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = x - 23.5, dy = y - 23.5, r = std::sqrt(dx * dx + dy * dy);
            bool on = false;
            switch (look.shape) {
            case 0: on = r < 17; break;
            case 1: on = std::abs(dx) + std::abs(dy) < 19; break;
            case 2: on = r < 18 && r > 10; break;
            default: on = (x / 8) % 2 == 1 && y > 8 && y < 40; break;
            }
            const COLORREF c = on ? look.mark : look.back;
            BYTE* p = bits + std::size_t(y) * 144 + std::size_t(x) * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return picture;
}

HWND SplashWindow()
{
    CSingleLock lock(&g_loaderWindowLock, TRUE);
    return g_loaderWindow != nullptr ? g_loaderWindow->m_hWnd : nullptr;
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
    app.WriteProfileInt("SC Plug-ins", "Count", 2);
    app.WriteProfileInt("Modules", "Count", 2);
    LoopTicker ticker;

    ASSERT_TRUE(CLoaderThread::Start());
    const HWND splash = SplashWindow();
    CLoaderWindow::SetStatus("Loading settings...");
    std::vector<std::unique_ptr<RawBitmap>> pictures;
    for (const Look& look : kLooks) {
        pictures.push_back(Picture(look));
        CLoaderWindow::AddPicture("Plug-in", "Orvanne", "(c) Orvanne", pictures.back().get());
    }
    // One picture enters the strip every 300 ms; without the settings loaded it then waits.
    ASSERT_TRUE(PumpUntil([] {
        CLoaderWindow::State state;
        return CLoaderWindow::GetState(state) && state.nextPicture == 4;
    }));

    const RECT status{kSplash.left + 292, kSplash.top + 244, kSplash.left + 588, kSplash.top + 292};
    auto slot = [](int i) {
        const int left = kSplash.left + 69 * i, top = kSplash.top + 356;
        return RECT{left, top, left + 48, top + 48};
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Surface shot;
    bool complete = false;
    while (!complete && std::chrono::steady_clock::now() < deadline) {
        PumpPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!sdl->Presented())
            continue;
        shot = GrabScreen(sdl, xDisplay, splash, kSplash.left, kSplash.top, 1024, 768);
        complete = CountNear(shot, kSky, 6, kSplash) > 2000 && CountNear(shot, RGB(0, 0, 0), 40, status) > 40;
        for (int i = 0; i < 4; ++i)
            complete = complete && CountNear(shot, kLooks[i].mark, 4, slot(i)) > 200;
    }
    EXPECT_TRUE(complete) << "reaper: the splash with its status and pictures did not appear within 20 s";
    CString error;
    ASSERT_TRUE(WritePng(shot, (folder + "/gui-Splash.png").c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << folder << "/gui-Splash.png" << std::endl;

    EXPECT_GT(CountNear(shot, kPanel, 4, status), 2000);
    // The slots still waiting are white.
    EXPECT_GT(CountNear(shot, RGB(255, 255, 255), 0, slot(5)), 48 * 48 - 10);

    CLoaderThread::Finish();
    EXPECT_FALSE(CLoaderWindow::IsSplashOpen());
}

TEST(SplashGuiTest, TheTitlePictureWithItsStatusAndThePicturesOfTheStrip)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    const std::string folder = std::filesystem::current_path().string();

    EXPECT_TRUE(RunInChildProcess([&] { ShowAndCheck(x.Name(), folder); }, 90));
    x.Stop();
    EXPECT_TRUE(std::filesystem::exists(folder + "/gui-Splash.png"));
}

}  // namespace
