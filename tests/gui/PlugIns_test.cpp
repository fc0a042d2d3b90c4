// Plug-ins in the real kestrin on a real X server, from a fresh HOME, worked through the X
// server's input: Fractal installed from its file on the scripting window's modules page, its
// /mandel typed into the command line drawing the Mandelbrot set, a click zooming in, and the
// plug-in uninstalled again, its window going with it and the empty list saved. And the test DCC
// plug-in taking a file offered through a real ngircd, its transfer window with strip and
// progress bar shown during the transfer, and its Delete button pressed.
#include "KestrinOnX.h"

#include "support/DccSenderPeer.h"
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/XInput.h"
#include "ui/SystemMetrics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kSide = 400;
// The far corner of the opening view escapes at once; the middle lies inside the set.
constexpr COLORREF kOutermost = RGB(231, 231, 24);
constexpr COLORREF kInside = RGB(7, 7, 248);

bool HasTopWindow(const KestrinOnX& kestrin, const std::string& title)
{
    for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
        if (w.mapped && w.title == title)
            return true;
    return false;
}

// The top-left pixel of the picture: the first pixel, row by row, of the outermost colour that
// starts a run of the picture's width.
std::optional<POINT> PictureAt(const Surface& s)
{
    for (int y = 0; y + kSide <= s.Height(); ++y)
        for (int x = 0; x + kSide <= s.Width(); ++x)
            if (s.GetPixel(x, y) == kOutermost && s.GetPixel(x + kSide - 1, y) == kOutermost &&
                s.GetPixel(x, y + kSide - 1) == kOutermost)
                return POINT{x, y};
    return std::nullopt;
}

TEST(PlugInsGuiTest, FractalIsInstalledOnTheModulesPageDrawsOnMandelZoomsAndGoesAgain)
{
    if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    KestrinOnX kestrin;
    // Beside the program, where the install dialog opens.
    std::filesystem::create_directory(kestrin.Home() / "Plug-ins");
    std::filesystem::copy_file(FRACTAL_PLUGIN, kestrin.Home() / "Plug-ins/Fractal.KestrinPlugIn");
    ASSERT_TRUE(kestrin.Start(false, KestrinOnX::Settings()));
    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    const POINT client = kestrin.Frame(frame.client.left, frame.client.top);
    const int clientWidth = frame.client.right - frame.client.left;

    // The control bar's Scripting button opens the scripting window; its tab "Modules and
    // Plug-ins" shows the (empty) plug-in list.
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 144, client.y + 17)) << "the X test extension (libXtst) is missing";
    const RECT scriptingCaption = kestrin.Area(40, 80, 480, 92);
    kestrin.WaitForScreen("the scripting window", [&](const Surface& s) {
        return CountNear(s, RGB(8, 66, 168), 40, scriptingCaption) > 500;
    });
    ASSERT_FALSE(HasFailure());
    const POINT modulesTab = kestrin.Frame(270, 111);
    ASSERT_TRUE(XClickAt(kestrin.Name(), modulesTab.x, modulesTab.y));
    const RECT plugInList = kestrin.Area(414, 158, 526, 302);
    kestrin.WaitForScreen("the plug-in list", [&](const Surface& s) {
        return CountNear(s, RGB(255, 255, 255), 0, plugInList) > 14000;
    });
    ASSERT_FALSE(HasFailure());

    // "<< Install...": the tip, then the file dialog in the Plug-ins folder.
    const POINT install = kestrin.Frame(469, 325);
    ASSERT_TRUE(XClickAt(kestrin.Name(), install.x, install.y));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return HasTopWindow(kestrin, "For your information..."); }));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return HasTopWindow(kestrin, "Install"); }));
    ASSERT_TRUE(XTypeText(kestrin.Name(), "Fractal.KestrinPlugIn"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !HasTopWindow(kestrin, "Install"); }));
    // Listed and chosen: its line is drawn selected.
    kestrin.WaitForScreen("Fractal in the plug-in list", [&](const Surface& s) {
        return CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, plugInList) > 600;
    });
    ASSERT_FALSE(HasFailure());
    kestrin.Save("gui-PlugIns-installed.png");

    // /mandel typed into the command line opens the picture and draws it.
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + clientWidth - 200, client.y + 20));
    const RECT commandLine = kestrin.Area(22, 104, 600, 126);
    kestrin.WaitForScreen("the command line", [&](const Surface& s) {
        return CountNear(s, RGB(255, 255, 255), 0, commandLine) > 8000;
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XTypeText(kestrin.Name(), "/mandel"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    std::optional<POINT> at;
    Surface shown = kestrin.WaitForScreen("the Mandelbrot set drawn", [&](const Surface& s) {
        at = PictureAt(s);
        return at && s.GetPixel(at->x + 200, at->y + 200) == kInside &&
               s.GetPixel(at->x + kSide - 1, at->y + kSide - 1) == kOutermost;
    });
    ASSERT_FALSE(HasFailure());
    const RECT picture{at->x, at->y, at->x + kSide, at->y + kSide};
    const int inside = CountNear(shown, kInside, 0, picture);
    EXPECT_GT(inside, 15000);
    EXPECT_LT(inside, 60000);
    kestrin.Save("gui-Fractal.png");

    // A left click zooms in around the point: the corner is no longer the outermost band, and
    // more of the picture lies inside the set.
    ASSERT_TRUE(XClickAt(kestrin.Name(), at->x + 200, at->y + 200));
    shown = kestrin.WaitForScreen("the zoomed picture", [&](const Surface& s) {
        return s.GetPixel(at->x, at->y) != kOutermost && s.GetPixel(at->x + kSide - 1, at->y + kSide - 1) != kOutermost &&
               s.GetPixel(at->x + 200, at->y + 200) == kInside && CountNear(s, kInside, 0, picture) > inside * 3 / 2;
    });
    ASSERT_FALSE(HasFailure());
    kestrin.Save("gui-Fractal-zoomed.png");

    // Back to the scripting window by its switch-bar button; ">> Uninstall...", Yes: the
    // plug-in goes and its window with it.
    const POINT scriptingButton = kestrin.Frame(50, 686);
    ASSERT_TRUE(XClickAt(kestrin.Name(), scriptingButton.x, scriptingButton.y));
    kestrin.WaitForScreen("the scripting window in front", [&](const Surface& s) {
        return CountNear(s, RGB(8, 66, 168), 40, scriptingCaption) > 500;
    });
    ASSERT_FALSE(HasFailure());
    const POINT uninstall = kestrin.Frame(469, 352);
    ASSERT_TRUE(XClickAt(kestrin.Name(), uninstall.x, uninstall.y));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return HasTopWindow(kestrin, "Confirm uninstall"); }));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    kestrin.WaitForScreen("the plug-in and its window gone", [&](const Surface& s) {
        return !HasTopWindow(kestrin, "Confirm uninstall") && CountNear(s, kInside, 0, picture) == 0 &&
               CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, plugInList) == 0;
    });
    ASSERT_FALSE(HasFailure());
    kestrin.Save("gui-PlugIns-removed.png");
    ASSERT_TRUE(kestrin.Quit());
    const std::string saved = kestrin.SavedSettings();
    const std::size_t section = saved.find("\\SC Plug-ins]");
    ASSERT_NE(section, std::string::npos) << saved;
    EXPECT_EQ(saved.find("Fractal", section), std::string::npos) << saved;
}

// The one server, no MOTD window, the test DCC plug-in installed for TST files, and offers
// started without asking.
std::string DCCSettings(uint16_t port)
{
    const std::string base = "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\";
    return base + "Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" + KestrinOnX::Dword(port) + "\n\n" + base +
           "Misc]\n\"Hide MOTDs\"=" + KestrinOnX::Dword(1) + "\n\n" + base + "DCC Plug-ins]\n\"Count\"=" +
           KestrinOnX::Dword(1) + "\n\"00000000\"=\"" + DCC_GOOD + "\"\n\n" + base + "DCC Filetypes]\n\"Allow\"=" +
           KestrinOnX::Dword(0) + "\n\"Automatic\"=" + KestrinOnX::Dword(2) + "\n\"Count\"=" + KestrinOnX::Dword(2) +
           "\n\"00000000\"=\"(All other types)\"\n\"00000000Action\"=" + KestrinOnX::Dword(0) +
           "\n\"00000000Folder\"=\"dcc/\"\n\"00000001\"=\"TST\"\n\"00000001Action\"=" + KestrinOnX::Dword(2) +
           "\n\"00000001Folder\"=\"dcc/\"\n\"00000001Plug-in\"=\"Test DCC\"\n";
}

TEST(PlugInsGuiTest, ADCCPlugInShowsItsTransferWithStripAndProgressAndItsDeleteButtonWorks)
{
    if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    KestrinOnX kestrin;
    ASSERT_TRUE(kestrin.Start(false, KestrinOnX::Settings(DCCSettings(irc.Port()))));
    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    const POINT client = kestrin.Frame(frame.client.left, frame.client.top);

    // Connect: the first button of the bar, then Return for the dialog's Connect.
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 20, client.y + 17)) << "the X test extension (libXtst) is missing";
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return HasTopWindow(kestrin, "Connect"); }));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !HasTopWindow(kestrin, "Connect"); }));

    // Bob offers half of a file and then waits.
    const ULONGLONG size = 300000;
    DccSenderPeer::Script script{size};
    script.stopAt = size / 2;
    script.after = DccSenderPeer::After::Stall;
    DccSenderPeer sender(script);
    LineClient bob(std::chrono::seconds(30));
    ASSERT_TRUE(bob.Connect(irc.Port()));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(bob.Send("PRIVMSG guitest :\x01" "DCC SEND slow.tst 2130706433 " + std::to_string(sender.Port()) + " " +
                         std::to_string(size) + "\x01"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return sender.SentAll(); }))
        << "the offer did not start a receive";

    // The plug-in's picture (96 x 40, its own blue), the strip above it, the bar below at half
    // (the bytes sent may still wait in the socket when the picture first shows: the bar follows).
    const COLORREF painted = RGB(20, 60, 200);
    const int scroll = GetSystemMetrics(SM_CYHSCROLL);
    std::optional<POINT> at;
    const auto barOf = [&] { return RECT{at->x, at->y + 40, at->x + 96, at->y + 40 + scroll}; };
    Surface shown = kestrin.WaitForScreen("the transfer window with its bar", [&](const Surface& s) {
        at.reset();
        for (int y = 0; y < s.Height() && !at; ++y)
            for (int x = 0; x < s.Width() && !at; ++x)
                if (s.GetPixel(x, y) == painted)
                    at = POINT{x, y};
        return at && CountNear(s, painted, 0, RECT{at->x, at->y, at->x + 96, at->y + 40}) == 96 * 40 &&
               CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, barOf()) > 40 * (scroll - 4);
    });
    ASSERT_FALSE(HasFailure());
    const RECT bar = barOf();
    const int filled = CountNear(shown, GetSysColor(COLOR_HIGHLIGHT), 0, bar);
    EXPECT_GT(filled, 40 * (scroll - 4));
    EXPECT_LT(filled, 56 * scroll);
    const RECT strip{at->x, at->y - 19, at->x + 96, at->y};
    // The strip: buttons with their dark labels, none of the picture.
    EXPECT_GT(CountNear(shown, RGB(0, 0, 0), 60, strip), 40);
    EXPECT_EQ(CountNear(shown, painted, 0, strip), 0);
    kestrin.Save("gui-DCCPlugIn.png");

    // Delete, the strip's first button: the transfer ends, the window closes, the file goes.
    ASSERT_TRUE(XClickAt(kestrin.Name(), at->x + 20, at->y - 10));
    kestrin.WaitForScreen("the transfer window gone", [&](const Surface& s) {
        return CountNear(s, painted, 0, RECT{0, 0, s.Width(), s.Height()}) == 0;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return sender.ClosedByClient(); }));
    EXPECT_FALSE(std::filesystem::exists(kestrin.Home() / "dcc/slow.tst"));
}

}  // namespace
