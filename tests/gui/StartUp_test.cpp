// Start-up of the kestrin program on a real X server when a box comes up during it (a module the
// settings list is gone): the box stays in front of the splash even after the user clicks the
// splash, answering it lets start-up go on, and the frame, saved on a monitor that is no longer
// there, opens on the screen; a quit while the box is up leaves the saved place alone. Bare and
// under a window manager.
#include "Framework.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Saved on a second monitor, far right of and above the 1024 x 768 screen; a module that is gone.
std::string More()
{
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=" + KestrinOnX::Dword(3000) + "\n\"Top\"=" + KestrinOnX::Dword(-2000) +
           "\n\"Width\"=" + KestrinOnX::Dword(700) + "\n\"Height\"=" + KestrinOnX::Dword(500) + "\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Modules]\n\"Count\"=" + KestrinOnX::Dword(1) + "\n\"00000000\"=\"Gone.module\"\n";
}

bool IsSplash(const XTopWindow& w)
{
    return w.width == 600 && w.height == 420;
}

// The program's mapped window that fits, once it shows (within 30 s).
std::optional<XTopWindow> WaitForWindow(const KestrinOnX& kestrin, const std::function<bool(const XTopWindow&)>& fits)
{
    std::optional<XTopWindow> found;
    KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] {
        for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
            if (fits(w)) found = w;
        return found.has_value();
    });
    return found;
}

// Most of the box shows its grey face: nothing covers it.
bool BoxInFront(const Surface& shot, const XTopWindow& box)
{
    const RECT area{box.x, box.y, box.x + box.width, box.y + box.height};
    return CountNear(shot, GetSysColor(COLOR_BTNFACE), 0, area) > box.width * box.height / 2;
}

class StartUpGuiTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (const std::string missing = KestrinOnX::Missing(GetParam()); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
        ASSERT_TRUE(kestrin.Launch(GetParam(), KestrinOnX::Settings(More())));
    }

    // The box about the gone module, once it is up with the splash (it is titled as the program).
    std::optional<XTopWindow> WaitForBox()
    {
        splash = WaitForWindow(kestrin, IsSplash);
        EXPECT_TRUE(splash) << "the splash did not come up";
        const auto box = WaitForWindow(kestrin, [](const XTopWindow& w) { return w.title == "Kestrin" && w.width < 600; });
        EXPECT_TRUE(box) << "the box did not come up";
        return box;
    }

    KestrinOnX kestrin;
    std::optional<XTopWindow> splash;
};

TEST_P(StartUpGuiTest, ABoxStaysInFrontOfTheSplashAfterAClickOnItAndTheFrameOpensOnTheScreen)
{
    const std::optional<XTopWindow> box = WaitForBox();
    ASSERT_TRUE(box && splash);
    kestrin.WaitForScreen("the box in front of the splash", [&](const Surface& s) { return BoxInFront(s, *box); });
    ASSERT_FALSE(HasFailure());

    // A click on the splash where the box does not cover it puts the splash over the box; the
    // box must come back in front, or start-up waits for an answer nobody can give.
    const POINT clear{splash->x + 8, splash->y + 8};
    ASSERT_FALSE(clear.x >= box->x && clear.x < box->x + box->width && clear.y >= box->y && clear.y < box->y + box->height);
    ASSERT_TRUE(XClickAt(kestrin.Name(), clear.x, clear.y)) << "the X test extension (libXtst) is missing";
    kestrin.WaitForScreen("the box in front of the splash again", [&](const Surface& s) { return BoxInFront(s, *box); });
    ASSERT_FALSE(HasFailure());
    kestrin.Save((std::string("gui-StartUp-box-") + (GetParam() ? "UnderOpenbox" : "Bare") + ".png").c_str());

    // Its OK button, in the middle of its bottom row.
    ASSERT_TRUE(XClickAt(kestrin.Name(), box->x + box->width / 2, box->y + box->height - 26));
    const auto frame = WaitForWindow(kestrin, [](const XTopWindow& w) { return w.width >= 650 && w.title == "Kestrin"; });
    ASSERT_TRUE(frame) << "start-up did not go on after the box";
    EXPECT_TRUE(frame->x >= 0 && frame->y >= 0 && frame->x + frame->width <= 1024 && frame->y + frame->height <= 768)
        << "the frame is at " << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height;

    ASSERT_TRUE(kestrin.Quit());
    // The place it was shown at is the one saved.
    EXPECT_EQ(kestrin.SavedSettings().find("\"Left\"=" + KestrinOnX::Dword(3000)), std::string::npos);
}

TEST_P(StartUpGuiTest, AQuitWhileTheBoxIsUpKeepsTheSavedPlace)
{
    ASSERT_TRUE(WaitForBox());
    ASSERT_TRUE(kestrin.Quit());
    const std::string settings = kestrin.SavedSettings();
    EXPECT_NE(settings.find("\"Left\"=" + KestrinOnX::Dword(3000)), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"Top\"=" + KestrinOnX::Dword(-2000)), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"Width\"=" + KestrinOnX::Dword(700)), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartUpGuiTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "Bare"; });

}  // namespace
