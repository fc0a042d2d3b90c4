// The scheme editor in the kestrin program on a real X server, by pointer and keys only: a
// joined channel, "/SchemeEdit #test" typed in its input line, the "Edit scheme" dialog's new
// copy, the new file named in "Save New Scheme As", and each page of the editor turned to with
// a click on its tab and photographed. A text colour and a fade box's colour are chosen in the
// colour chooser by keys. Once applied, the channel's pane draws the picture imported there, its
// lines in the edited colour and its white blended with the fade box. The copy is saved at once, narrowed to the channel, and saved again when the program
// ends. The other user is a real second client of the real ngircd. Bare and under a window manager.
#include "Framework.h"
#include "schemes/BitmapFiles.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeImage.h"
#include "support/NgircdServer.h"
#include "support/PeerClient.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "ui/NonClient.h"
#include "windows/ControlBarWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const RECT kCommandLine{20, 420, 520, 460};
const RECT kChannel{20, 20, 620, 300};
// The map's green, in which the channel's own lines show, and what the editor makes of it.
const COLORREF kGreen = RGB(0, 147, 0);
const COLORREF kEdited = RGB(190, 0, 230);
// The fade box's colour; at its opacity of 32 in 256 over the pane's white it gives the blend.
const COLORREF kBox = RGB(0, 0, 255);
const COLORREF kBlend = RGB(223, 223, 255);

std::string Place(int index, const char* name, const RECT& r)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08i", index);
    const std::string p = prefix;
    return "\"" + p + "Name\"=\"" + name + "\"\n\"" + p + "Password\"=\"\"\n\"" + p + "Logging\"=" + KestrinOnX::Dword(0) +
           "\n\"" + p + "PositionLeft\"=" + KestrinOnX::Dword(r.left) + "\n\"" + p + "PositionTop\"=" +
           KestrinOnX::Dword(r.top) + "\n\"" + p + "PositionRight\"=" + KestrinOnX::Dword(r.right) + "\n\"" + p +
           "PositionBottom\"=" + KestrinOnX::Dword(r.bottom) + "\n";
}

std::string More(uint16_t port)
{
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" +
           KestrinOnX::Dword(port) + "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" +
           KestrinOnX::Dword(2) + "\n" + Place(0, "~CommandLine", kCommandLine) + Place(1, "#test", kChannel) +
           "\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Hide MOTDs\"=" + KestrinOnX::Dword(1) + "\n";
}

bool WindowTitled(const KestrinOnX& kestrin, const char* title)
{
    for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
        if (w.mapped && w.title == title)
            return true;
    return false;
}

// Pixels that differ between two pictures of the screen inside an area.
int Changed(const Surface& a, const Surface& b, const RECT& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += a.GetPixel(x, y) != b.GetPixel(x, y);
    return count;
}

// Whether a square of `side` pixels, all near the colour, lies somewhere inside the area.
bool HasSquareOf(const Surface& s, COLORREF colour, int side, const RECT& area)
{
    for (int y = area.top; y + side <= area.bottom; ++y)
        for (int x = area.left; x + side <= area.right; ++x)
            if (CountNear(s, colour, 10, RECT{x, y, x + side, y + side}) == side * side)
                return true;
    return false;
}

// The colour chooser, once it has opened over `before`, given red, green and blue by keys: its
// red field has the keyboard with its text selected, Tab selects the next, Return is OK.
void ChooseByKeys(const KestrinOnX& kestrin, const Surface& before, const RECT& area, int red, int green, int blue)
{
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return WindowTitled(kestrin, "Colour"); }))
        << "no colour chooser";
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(60), [&] { return Changed(before, kestrin.Screen(), area) > 20000; }))
        << "the colour chooser did not paint";
    ASSERT_TRUE(kestrin.WaitForFocus("Colour")) << "the colour chooser did not take the keyboard";
    const int parts[] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(XTypeText(kestrin.Name(), std::to_string(parts[i])));
        if (i < 2)
            ASSERT_TRUE(XPressKey(kestrin.Name(), "Tab"));
    }
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !WindowTitled(kestrin, "Colour"); }));
}

class SchemeEditorGuiTest : public ::testing::TestWithParam<bool> {};

TEST_P(SchemeEditorGuiTest, SchemeEditOnAJoinedChannelReachesEveryPage)
{
    const bool manager = GetParam();
    if (const std::string missing = KestrinOnX::Missing(manager); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    if (!PeerClient::Available())
        GTEST_SKIP() << "the second client is not installed (Debian packages \"" << PeerClient::Packages()
                     << "\"); gui test skipped";
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    PeerClient bob;
    ASSERT_TRUE(bob.Connect(irc.Port(), "bob"));
    ASSERT_TRUE(bob.Join("#test"));
    TempDir files;
    {
        // An 8 x 8 bitmap, red all over: blue, green, red a pixel, rows of 24 bytes.
        BitmapLayout red;
        red.width = 8;
        red.height = 8;
        for (int i = 0; i < 64; ++i)
            red.rows += std::string("\0\0\xff", 3);
        files.Write("red.bmp", BitmapFile(red));
    }
    const std::string schemePath = files / "edited.KestrinScheme";
    KestrinOnX kestrin;
    ASSERT_TRUE(kestrin.Start(manager, KestrinOnX::Settings(More(irc.Port()))));
    const std::string shots = std::string("gui-SchemeEditor-") + (manager ? "UnderOpenbox-" : "");

    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    const POINT client = kestrin.Frame(frame.client.left, frame.client.top);
    const int clientWidth = frame.client.right - frame.client.left;
    const int clientHeight = frame.client.bottom - frame.client.top;
    const RECT workspace{client.x + 4, client.y + CControlBarWnd::Height + 4, client.x + clientWidth - 4,
                         client.y + clientHeight - 4};

    // Connect, then the command line from the control bar's text pane, and /join there.
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 20, client.y + 17)) << "the X test extension (libXtst) is missing";
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return WindowTitled(kestrin, "Connect"); }));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !WindowTitled(kestrin, "Connect"); }));
    // The picture to compare with is taken before the click, once the workspace is still (the
    // connect dialog gone from it): taken after, it may already show the command line.
    Surface before = kestrin.Screen();
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] {
        Surface now = kestrin.Screen();
        const bool still = Changed(before, now, workspace) == 0;
        before = std::move(now);
        return still;
    }));
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + clientWidth - 200, client.y + 20));
    kestrin.WaitForScreen("the command line", [&](const Surface& s) { return Changed(before, s, workspace) > 1000; });
    ASSERT_TRUE(XTypeText(kestrin.Name(), "/join #test"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(bob.WaitForJoin("#test", "guitest"));

    // /SchemeEdit typed in the channel's own input line, which has the keyboard once it opens.
    const Surface joined = kestrin.WaitForScreen("the channel window", [&](const Surface& s) {
        return Changed(before, s, RECT{workspace.left + kChannel.left, workspace.top + kChannel.top,
                                       workspace.left + kChannel.right, workspace.top + kChannel.bottom}) > 20000;
    });
    ASSERT_TRUE(XTypeText(kestrin.Name(), "/SchemeEdit #test"));
    const Surface typed = kestrin.Screen();
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return WindowTitled(kestrin, "Edit scheme"); }))
        << "/SchemeEdit on a channel under the scheme of all channels asks first";
    // Under load a dialog's window may be mapped a while before it paints and takes keys.
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(60), [&] { return Changed(typed, kestrin.Screen(), workspace) > 20000; }))
        << "the Edit scheme dialog did not paint";
    const Surface asked = kestrin.Screen();
    kestrin.Save((shots + "EditDialog.png").c_str());
    // The new copy is what the dialog proposes: Return takes it.
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(
        KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return WindowTitled(kestrin, "Save New Scheme As"); }));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(60), [&] { return Changed(asked, kestrin.Screen(), workspace) > 20000; }))
        << "the save dialog did not paint";
    ASSERT_TRUE(XTypeText(kestrin.Name(), schemePath));
    kestrin.Save((shots + "SaveAs.png").c_str());
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return std::filesystem::exists(schemePath); }))
        << "the copy was not saved where it was named";

    // The editor, on its first page at (10, 10) of the document area; a click on each tab turns to its page.
    Surface shown = kestrin.WaitForScreen("the scheme editor", [&](const Surface& s) {
        return Changed(joined, s, workspace) > 40000;
    });
    ASSERT_FALSE(HasFailure());
    kestrin.Save((shots + "Intro.png").c_str());
    const struct {
        const char* page;
        int x;
    } tabs[] = {{"Usage", 75}, {"Text", 118}, {"Graphics", 166}, {"Sounds", 222}};
    for (const auto& [page, x] : tabs) {
        ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + x, client.y + 90));
        const Surface last = shown;
        shown = kestrin.WaitForScreen(page, [&](const Surface& s) { return Changed(last, s, workspace) > 2000; });
        ASSERT_FALSE(HasFailure()) << page;
        kestrin.Save((shots + page + ".png").c_str());
        if (std::string(page) == "Text") {
            // A click on a colour of the right-hand column opens the colour chooser; Escape leaves it.
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 446, client.y + 274));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return WindowTitled(kestrin, "Colour"); }))
                << "no colour chooser from the swatch";
            kestrin.WaitForScreen("the colour chooser", [&](const Surface& s) { return Changed(shown, s, workspace) > 20000; });
            kestrin.Save((shots + "Colour.png").c_str());
            ASSERT_TRUE(XPressKey(kestrin.Name(), "Escape"));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !WindowTitled(kestrin, "Colour"); }));

            // The channel's lines are in the map's green: its new swatch, found on the screen
            // once the page has drawn it again, is given a purple of no other swatch.
            int top = -1, bottom = -1;
            shown = kestrin.WaitForScreen("the green swatch in the right-hand column", [&](const Surface& s) {
                top = bottom = -1;
                for (int y = client.y + 200; y < client.y + 460; ++y)
                    if (s.GetPixel(client.x + 446, y) == kGreen) {
                        top = top < 0 ? y : top;
                        bottom = y;
                    }
                return top >= 0 && !WindowTitled(kestrin, "Colour");
            });
            ASSERT_FALSE(HasFailure());
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 446, (top + bottom) / 2));
            ChooseByKeys(kestrin, shown, workspace, GetRValue(kEdited), GetGValue(kEdited), GetBValue(kEdited));
            ASSERT_FALSE(HasFailure());
            shown = kestrin.WaitForScreen("the edited swatch", [&](const Surface& s) {
                return s.GetPixel(client.x + 446, (top + bottom) / 2) == kEdited;
            });
            ASSERT_FALSE(HasFailure());
        }
        if (std::string(page) == "Graphics") {
            // The Add menu's middle line adds a fade box over the whole pane, first in the draw
            // order, so that what comes after draws over it; a click on its colour gives it blue.
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 65, client.y + 430));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !kestrin.Popups().empty(); }))
                << "no menu from Add...";
            const XTopWindow boxMenu = kestrin.Popups().front();
            ASSERT_TRUE(XClickAt(kestrin.Name(), boxMenu.x + 20, boxMenu.y + boxMenu.height / 2));
            const Surface page = shown;
            shown = kestrin.WaitForScreen("the fade box added", [&](const Surface& s) {
                return Changed(page, s, workspace) > 2000 && kestrin.Popups().empty();
            });
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 231, client.y + 298));
            ChooseByKeys(kestrin, shown, workspace, GetRValue(kBox), GetGValue(kBox), GetBValue(kBox));
            ASSERT_FALSE(HasFailure());
            shown = kestrin.WaitForScreen("the fade box's colour", [&](const Surface& s) {
                return CountNear(s, kBox, 0, RECT{client.x + 200, client.y + 290, client.x + 260, client.y + 306}) > 500;
            });
            ASSERT_FALSE(HasFailure());
            kestrin.Save((shots + "GraphicsFadebox.png").c_str());

            // "Add..." offers its menu under the button; its first line adds an image, selected.
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 65, client.y + 430));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !kestrin.Popups().empty(); }));
            const XTopWindow menu = kestrin.Popups().front();
            ASSERT_TRUE(XClickAt(kestrin.Name(), menu.x + 20, menu.y + 10));
            const Surface added = kestrin.WaitForScreen("the image added", [&](const Surface& s) {
                return Changed(shown, s, workspace) > 2000 && kestrin.Popups().empty();
            });
            kestrin.Save((shots + "GraphicsImage.png").c_str());

            // "Open..." beside the preview: the import dialog; the first of its Open buttons has the
            // keyboard, and a red bitmap chosen there fills the preview. Escape closes the dialog.
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 417, client.y + 267));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20),
                                              [&] { return WindowTitled(kestrin, "Open scheme image"); }));
            const Surface import = kestrin.WaitForScreen("the import dialog", [&](const Surface& s) {
                return Changed(added, s, workspace) > 20000;
            });
            kestrin.Save((std::string("gui-SchemeImageImport") + (manager ? "-UnderOpenbox" : "") + ".png").c_str());
            ASSERT_TRUE(XPressKey(kestrin.Name(), "space"));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20),
                                              [&] { return WindowTitled(kestrin, "Open solid bitmap"); }));
            kestrin.WaitForScreen("the file dialog", [&](const Surface& s) { return Changed(import, s, workspace) > 20000; });
            ASSERT_TRUE(XTypeText(kestrin.Name(), files / "red.bmp"));
            ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20),
                                              [&] { return !WindowTitled(kestrin, "Open solid bitmap"); }));
            ASSERT_TRUE(XPressKey(kestrin.Name(), "Escape"));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20),
                                              [&] { return !WindowTitled(kestrin, "Open scheme image"); }));
            const RECT preview{client.x + 190, client.y + 260, client.x + 360, client.y + 405};
            shown = kestrin.WaitForScreen("the picture in the preview", [&](const Surface& s) {
                return CountNear(s, RGB(255, 0, 0), 10, preview) > 20000;
            });
            kestrin.Save((shots + "GraphicsPicture.png").c_str());

            // The Add menu's last line adds a hot spot, selected: its corners and its action.
            ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 65, client.y + 430));
            ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return !kestrin.Popups().empty(); }));
            const XTopWindow lines = kestrin.Popups().front();
            ASSERT_TRUE(XClickAt(kestrin.Name(), lines.x + 20, lines.y + lines.height * 5 / 6));
            const Surface picture = shown;
            shown = kestrin.WaitForScreen("the hot spot added", [&](const Surface& s) {
                return Changed(picture, s, workspace) > 2000 && kestrin.Popups().empty();
            });
            kestrin.Save((shots + "Graphics.png").c_str());
        }
    }

    // The channel's window, brought forward by a click on the part the editor leaves in view,
    // draws with the edited copy once it is applied: the red picture at the pane's top left.
    const RECT channel{workspace.left + kChannel.left, workspace.top + kChannel.top, workspace.left + kChannel.right,
                       workspace.top + kChannel.bottom};
    // Its lines in the edited colour, and its white behind them blended with the fade box's blue.
    ASSERT_FALSE(HasSquareOf(joined, RGB(255, 0, 0), 6, channel)) << "red before the edit";
    ASSERT_EQ(CountNear(joined, kEdited, 10, channel), 0) << "the edited colour before the edit";
    ASSERT_EQ(CountNear(joined, kBlend, 2, channel), 0) << "the blend before the edit";
    ASSERT_TRUE(XClickAt(kestrin.Name(), channel.right - 30, channel.top + 180));
    const Surface pane = kestrin.WaitForScreen("the edited scheme in the channel's pane", [&](const Surface& s) {
        return HasSquareOf(s, RGB(255, 0, 0), 6, channel) && CountNear(s, kEdited, 10, channel) > 40 &&
               CountNear(s, kBlend, 2, channel) > 10000;
    });
    kestrin.Save((std::string("gui-SchemePane") + (manager ? "-UnderOpenbox" : "") + ".png").c_str());
    EXPECT_TRUE(HasSquareOf(pane, RGB(255, 0, 0), 6, channel)) << "no imported picture";
    EXPECT_GT(CountNear(pane, kEdited, 10, channel), 40) << "the channel's lines are not in the edited colour";
    EXPECT_EQ(CountNear(pane, kGreen, 10, channel), 0) << "the channel's lines keep the colour before the edit";
    EXPECT_GT(CountNear(pane, kBlend, 2, channel), 10000) << "the pane's white is not blended with the fade box";
    // The blend, in the box at the pane's top left below the lines, lies between its two colours:
    // the fade box is neither left out nor drawn solid.
    const COLORREF behind = pane.GetPixel(channel.left + 150, channel.top + 90);
    EXPECT_NE(behind, RGB(255, 255, 255));
    EXPECT_NE(behind, kBox);
    ASSERT_FALSE(HasFailure());

    // Ending the program closes the editor, which saves the copy: it serves #test alone.
    ASSERT_TRUE(kestrin.Quit());
    CScheme saved(schemePath.c_str());
    EXPECT_EQ(saved.GetUsage().GetMode(), CSchemeUsage::Channels);
    EXPECT_EQ(saved.GetUsage().GetModeText(), "#test ");
    EXPECT_EQ(saved.GetColourMap().GetColour(3), kEdited);
    // With the blue fade box, the picture imported and the hot spot, in the draw order.
    ASSERT_EQ(saved.GetDrawOrder().GetCount(), 3);
    const auto* box = dynamic_cast<const CSchemeFadebox*>(saved.GetDrawOrder().GetItem(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetColour(), kBox);
    const auto* image = dynamic_cast<const CSchemeImage*>(saved.GetDrawOrder().GetItem(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(image->GetImage().GetBits()[3], 0xff) << "red";
}

INSTANTIATE_TEST_SUITE_P(Desktops, SchemeEditorGuiTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "Bare"; });

}  // namespace
