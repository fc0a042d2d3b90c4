// Start-up of the kestrin program on a real X server when a box comes up during it (a module the
// settings list is gone): the box stays in front of the splash even after the user clicks the
// splash, answering it lets start-up go on, and the frame, saved on a monitor that is no longer
// there, opens on the screen; a quit while the box is up leaves the saved place alone. Bare and
// under a window manager.
#include "Framework.h"
#include "base/Clock.h"
#include "support/XInput.h"
#include "tests/gui/KestrinProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

// Saved on a second monitor, far right of and above the 1024 x 768 screen.
std::string Settings()
{
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"guitest\"\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=" + Dword(3000) + "\n\"Top\"=" + Dword(-2000) +
           "\n\"Width\"=" + Dword(700) + "\n\"Height\"=" + Dword(500) + "\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Modules]\n\"Count\"=" + Dword(1) + "\n\"00000000\"=\"Gone.module\"\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=" + Dword(1) +
           "\n\"Last Web check\"=" + Dword(int(GetWallTime())) + "\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=" + Dword(1) + "\n";
}

bool Inside(const XWindowPlace& inner, const XWindowPlace& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// Most of the box shows its grey face: nothing covers it.
bool BoxInFront(const Surface& shot, const XWindowPlace& box)
{
    const RECT area{box.left, box.top, box.left + box.width, box.top + box.height};
    return CountNear(shot, GetSysColor(COLOR_BTNFACE), 0, area) > box.width * box.height / 2;
}

class StartUpGuiTest : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (XvfbServer::Binary().empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
        if (GetParam() == Desktop::WindowManager && WindowManager::Binary().empty())
            GTEST_SKIP() << "openbox is not installed (Debian package \"openbox\"); gui test skipped";
        ASSERT_TRUE(x.Start(1024, 768));
        if (GetParam() == Desktop::WindowManager)
            ASSERT_TRUE(wm.Start(x.Name()));
        ASSERT_TRUE(kestrin.Start(x.Name()));
    }

    // The box about the gone module, once it is up with the splash (it is titled as the program).
    XWindowPlace WaitForBox()
    {
        const auto splash = WaitForXWindow(x.Name(), IsSplash);
        EXPECT_TRUE(splash) << "the splash did not come up";
        const auto box = WaitForXWindow(x.Name(), [](const XWindowPlace& p) { return p.title == "Kestrin" && p.width < 600; });
        EXPECT_TRUE(box) << "the box did not come up";
        if (splash) this->splash = *splash;
        return box.value_or(XWindowPlace{});
    }

    XvfbServer x;
    WindowManager wm;
    KestrinProgram kestrin{Settings()};
    XWindowPlace splash;
};

TEST_P(StartUpGuiTest, ABoxStaysInFrontOfTheSplashAfterAClickOnItAndTheFrameOpensOnTheScreen)
{
    const XWindowPlace box = WaitForBox();
    ASSERT_GT(box.width, 0);
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) { return BoxInFront(s, box); }))
        << "the box never came in front of the splash";

    // A click on the splash where the box does not cover it puts the splash over the box; the
    // box must come back in front, or start-up waits for an answer nobody can give.
    POINT clear{splash.left + 8, splash.top + 8};
    ASSERT_FALSE(clear.x >= box.left && clear.x < box.left + box.width && clear.y >= box.top && clear.y < box.top + box.height);
    ASSERT_TRUE(XClickAt(x.Name(), clear.x, clear.y)) << "the X test extension (libXtst) is missing";
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) { return BoxInFront(s, box); }, std::chrono::seconds(10)))
        << "the box stayed behind the splash";
    SavePicture(FromScreenshot(GrabXScreen(x.Name())),
                (std::filesystem::current_path() / ("gui-StartUp-box-" + DesktopName({GetParam(), 0}) + ".png")).string());

    // Its OK button, in the middle of its bottom row.
    ASSERT_TRUE(XClickAt(x.Name(), box.left + box.width / 2, box.top + box.height - 26));
    const auto frame = WaitForXWindow(x.Name(), [](const XWindowPlace& p) { return p.width >= 650; });
    ASSERT_TRUE(frame) << "start-up did not go on after the box";
    const XWindowPlace screen{"", 0, 0, 1024, 768};
    EXPECT_TRUE(Inside(*frame, screen)) << "the frame is at " << frame->left << "," << frame->top << " "
                                        << frame->width << "x" << frame->height;

    kestrin.process.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.process.ExitsWith(0, 60));
    // The place it was shown at is the one saved.
    EXPECT_EQ(kestrin.Settings().find("\"Left\"=" + Dword(3000)), std::string::npos);
}

TEST_P(StartUpGuiTest, AQuitWhileTheBoxIsUpKeepsTheSavedPlace)
{
    ASSERT_GT(WaitForBox().width, 0);
    kestrin.process.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.process.ExitsWith(0, 60));
    const std::string settings = kestrin.Settings();
    EXPECT_NE(settings.find("\"Left\"=" + Dword(3000)), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"Top\"=" + Dword(-2000)), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"Width\"=" + Dword(700)), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartUpGuiTest, ::testing::Values(Desktop::Bare, Desktop::WindowManager), DesktopName);

}  // namespace
