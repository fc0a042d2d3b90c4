// A private chat window in conversation on a real X server: the partner's lines come from a
// server over the client's connection, the user's are typed into the input line and reach the
// server; the screenshot is checked for the nick and own-words colours and saved for a person
// to look at.
#include "Framework.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/PrivateMessages.h"
#include "core/UserPrefs.h"
#include "display/sdl/SdlDisplay.h"
#include "schemes/Scheme.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/ScriptCommands.h"
#include "support/ScriptedServer.h"
#include "support/SurfaceCheck.h"
#include "support/TempConfig.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "ui/MDIFrameWnd.h"
#include "windows/InputWnd.h"
#include "windows/MessageWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

// Plays both ends of a conversation inside one process: PhotographOnXvfb is handed this function,
// which puts the client together by hand, sends the partner's lines through the scripted server
// and types the user's into the chat window. The parts find one another through g_state, so
// preferences and nick are set there before the connect message goes out. The waits pump messages
// until a line has reached the server or the pane, which keeps the exchange in order before the
// picture is taken.
void ShowAndCheck(const std::string& xDisplay, const std::string& pngPath)
{
    TempConfig config;
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    CWinApp app{"Kestrin"};
    app.SetRegistryKey("Orvanne");
    auto prefs = std::make_unique<CUserPrefs>();
    g_state.userPrefs = prefs.get();
    prefs->m_Nickname[0] = "kestrin";
    prefs->m_Username = "kuser";
    g_state.currentNick = "kestrin";
    auto network = std::make_unique<CNetworkControl>();
    // Typed lines go through the command processor, as start-up makes it.
    ScriptCommands commands;
    ScriptedServer server;
    ::SendMessage(g_state.networkWnd, UM_Connect, server.Port(), reinterpret_cast<LPARAM>(new CString("127.0.0.1")));
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("NICK kestrin"); }));
    // Set by hand once the NICK line has shown that the client's connection reaches the server.
    g_state.connected = 1;

    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 30, 840, 630}));
    app.m_pMainWnd = frame;
    // Kept apart from the object because both the screenshot and the final DestroyWindow go by the
    // handle.
    const HWND frameHwnd = frame->m_hWnd;
    IRCAddress alice;
    alice.Parse("alice!alice@example.org");
    auto* chat = new CMessageWnd(alice);
    ASSERT_TRUE(chat->Create());
    chat->MoveWindow(20, 20, 620, 400);
    chat->ShowWindow(SW_SHOW);
    chat->MDIActivate();

    server.Send(":alice!alice@example.org PRIVMSG kestrin :Hello! Did you get the notes from the meeting?\r\n");
    // Reads the pane's text afresh at each try and looks for a part of it, so whatever else stands
    // on the line does not matter.
    auto paneHas = [&](const char* part) {
        return PumpUntil([&] {
            char text[4096];
            const int n = chat->GetPane()->GetText(text, sizeof text);
            return std::string(text, std::size_t(n)).find(part) != std::string::npos;
        });
    };
    ASSERT_TRUE(paneHas("the meeting?"));
    // Replaces the whole input text and sends a carriage return as the Enter key would, so one
    // call gives one line.
    auto type = [&](const char* text) {
        chat->GetInput()->SetWindowText(text);
        chat->GetInput()->SendMessage(WM_CHAR, '\r', 1);
    };
    auto waitFor = [&](const char* line) { return PumpUntil([&] { return server.HasLine(line); }); };
    PumpPending();
    type("Yes, all 12 pages of them. Thanks!");
    ASSERT_TRUE(waitFor("PRIVMSG alice :Yes, all 12 pages of them. Thanks!"));
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the A and C of ACTION are such digits.
    server.Send(":alice!alice@example.org PRIVMSG kestrin :\x01" "ACTION is relieved\x01\r\n");
    server.Send(":alice!alice@example.org NOTICE kestrin :,5 minutes until the call\r\n");
    type("/me waves");
    // "/me waves" must leave the client as the same kind of ACTION message that the partner sent
    // above.
    ASSERT_TRUE(waitFor("PRIVMSG alice :\x01" "ACTION waves\x01"));
    server.Send(":alice!alice@example.org NICK :alice_away\r\n");
    server.Send(":alice_away!alice@example.org PRIVMSG kestrin :Back in a minute.\r\n");
    // The nick change was sent earlier on the same connection, so once this line is in the pane
    // the change has arrived too.
    ASSERT_TRUE(paneHas("Back in a minute."));
    // Not sent, so that the picture shows text standing in the input line.
    chat->GetInput()->SetWindowText("see you");

    const RECT frameArea{40, 30, 840, 630};
    const Surface shot = ShootActiveFrame(sdl, xDisplay, frameHwnd, frameArea);
    ASSERT_FALSE(shot.IsEmpty());
    CString error;
    ASSERT_TRUE(WritePng(shot, pngPath.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << pngPath << std::endl;

    RECT chatRect;
    chat->GetWindowRect(&chatRect);
    const CScheme scheme;
    // The preferences hold a number into the scheme's colour map, not a colour, so two lookups
    // lead to the pixel value to count.
    auto ink = [&](int slot) { return scheme.GetColourMap().GetColour(prefs->m_Colour[slot]); };
    EXPECT_GT(CountPixels(shot, ink(5), chatRect), 30);   // the nicks
    EXPECT_GT(CountPixels(shot, ink(11), chatRect), 30);  // the user's own words
    EXPECT_GT(CountPixels(shot, ink(6), chatRect), 30);   // the nick change
    CString title;
    chat->GetWindowText(title);
    EXPECT_EQ(title, "alice_away (alice@example.org)");

    // The order matters: the application lets go of the frame before it is destroyed, the network
    // goes while the preferences can still be reached, and the global pointer is cleared before
    // prefs frees what it points to.
    app.m_pMainWnd = nullptr;
    DestroyWindow(frameHwnd);
    network.reset();
    g_state.userPrefs = nullptr;
    PumpPending();
}

TEST(PrivateChatGuiTest, APrivateChatInConversationShowsOnARealXServer)
{
    PhotographOnXvfb("gui-PrivateChat.png", ShowAndCheck);
}

}  // namespace
