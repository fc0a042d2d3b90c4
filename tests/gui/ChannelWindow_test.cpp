// A channel window in conversation on a real X server: its pane with the lines of joins, modes,
// a topic, talk and actions, its nick list with operators, voiced people and others, its button
// bar and input line. The screenshot is checked for text in the pane and in each group of the
// nick list, and saved for a person to look at.
#include "Framework.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "core/UserPrefs.h"
#include "display/sdl/SdlDisplay.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "windows/ChanWnd.h"
#include "windows/NamesList.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The pixels in an area that differ from its background colour.
int CountNot(const Surface& image, COLORREF background, const RECT& area)
{
    // Right and bottom edges are outside the area, so an empty rectangle gives 0. The comparison
    // is exact: a pixel one shade off the background counts, which lets coloured and smoothed text
    // count like black text.
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += image.GetPixel(x, y) != background;
    return n;
}

// Returns void because the ASSERT macros leave the function with a plain return.
void ShowAndCheck(const std::string& xDisplay, const std::string& pngPath)
{
    // Both variables have to be in place before GetDisplay() is called below; the cast then proves
    // that the sdl display was the one chosen.
    setenv("DISPLAY", xDisplay.c_str(), 1);
    setenv("KESTRIN_DISPLAY", "sdl", 1);
    auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    TempConfig config;
    TempDir folder;
    folder.MakeCurrent();
    CWinApp app{"Kestrin"};
    app.SetRegistryKey("Orvanne");
    auto prefs = std::make_unique<CUserPrefs>();
    // The global only borrows the pointer; prefs keeps ownership, so the global is cleared at the
    // end, before prefs goes out of scope.
    g_state.userPrefs = prefs.get();
    g_state.currentNick = "kestrin";
    g_schemeManager = new CSchemeManager;
    {
        // This block ends the network control's life while the scheme manager and the preferences
        // still exist.
        CNetworkControl control;
        auto receive = [&](const std::string& line) {
            control.GetNetworkWnd()->SendMessage(UM_ReceivedLine, reinterpret_cast<WPARAM>(new CString(line.c_str())), 0);
        };

        auto* frame = new CMDIFrameWnd;
        const RECT at{40, 30, 840, 630};
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at));
        app.m_pMainWnd = frame;
        const HWND frameHwnd = frame->m_hWnd;
        // Stored before the window is created, so that it can open there: 640 by 430, which fits
        // in the 800 by 600 frame.
        prefs->SetChannelPosition("#kestrin", RECT{10, 10, 650, 440});
        auto* window = new CChanWnd("#kestrin");
        ASSERT_TRUE(window->Create());

        receive(":irc.test 332 kestrin #kestrin :Welcome to \x02#kestrin\x02, the test channel");
        receive(":irc.test 333 kestrin #kestrin alice 1700000000");
        for (const char* name : {"@alice", "@kestrin", "+bob", "+carol", "dave", "erin", "frank", "@grace", "+heidi"})
            receive(std::string(":") + name + " NAME #kestrin");
        receive(":irc.test 366 kestrin #kestrin :End of /NAMES list.");
        receive(":ivan!ivan@example.org JOIN :#kestrin");
        receive(":alice!alice@example.org PRIVMSG #kestrin :Good morning everybody!");
        receive(":bob!bob@example.org PRIVMSG #kestrin :Morning alice, 2 cups of coffee so far.");
        receive(":kestrin!kuser@127.0.0.1 PRIVMSG #kestrin :Hello from Kestrin.");
        // The literal is split after \x01 because A and C are hex digits and would otherwise be
        // read as part of the escape.
        receive(":carol!carol@example.org PRIVMSG #kestrin :\x01" "ACTION waves at everyone\x01");
        receive(":alice!alice@example.org MODE #kestrin +v dave");
        receive(":dave!dave@example.org PRIVMSG #kestrin :Thanks for the voice!");
        receive(":erin!erin@example.org NICK :erin_away");
        receive(":frank!frank@example.org PART #kestrin :lunch");
        receive(":ivan!ivan@example.org NOTICE #kestrin :The meeting starts at 10:00.");

        // Taken after the last line was received; the rectangles measured below must still match
        // this picture, so nothing may move or scroll in between.
        const Surface shot = ShootActiveFrame(sdl, xDisplay, frameHwnd, at);
        ASSERT_FALSE(shot.IsEmpty());
        CString error;
        ASSERT_TRUE(WritePng(shot, pngPath.c_str(), &error)) << error.c_str();
        std::cout << "screenshot: " << pngPath << std::endl;

        CNamesList* list = window->GetNamesList();
        // Nine names came in, ivan joined and frank left. Operators come first (alice, grace,
        // kestrin at 0 to 2), then the voiced (bob, carol, dave, heidi at 3 to 6), then erin_away
        // and ivan at 7 and 8. A wrong count stops here, before the fixed indexes are read.
        ASSERT_EQ(list->GetCount(), 9);
        EXPECT_EQ(list->GetNickAt(0), "alice");
        EXPECT_EQ(list->GetNickAt(3), "bob");
        EXPECT_EQ(list->GetNickAt(7), "erin_away");
        EXPECT_EQ(list->GetNickAt(8), "ivan");
        const COLORREF background = g_schemeManager->GetScheme(0)->GetBackgroundColour();
        // Every entry of the list shows its nick: text in each item's row.
        for (int i = 0; i < list->GetCount(); ++i) {
            RECT item{};
            list->GetItemRect(i, &item);
            // Item rectangles are relative to the list, while the picture is read by screen
            // position.
            list->ClientToScreen(&item);
            EXPECT_GT(CountNot(shot, background, item), 15) << "entry " << i;
        }
        RECT pane{};
        window->GetPane()->GetWindowRect(&pane);
        EXPECT_GT(CountNot(shot, background, pane), 3000);
        CString title;
        window->GetWindowText(title);
        // The topic's bold codes are left out of the title.
        EXPECT_EQ(title, "#kestrin - Welcome to #kestrin, the test channel");
        // Destroyed inside the block, while the objects its windows may use are still alive.
        DestroyWindow(frameHwnd);
        PumpPending();
        app.m_pMainWnd = nullptr;
    }
    delete g_schemeManager;
    g_schemeManager = nullptr;
    g_state.userPrefs = nullptr;
}

TEST(ChannelWindowGuiTest, AChannelWindowInConversationWithItsNickList)
{
    PhotographOnXvfb("gui-ChannelWindow.png", ShowAndCheck);
}

}  // namespace
