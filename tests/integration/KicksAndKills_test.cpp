// What a server can pile on the user at once. Kicked from many channels in one go, the user gets
// one box; the other kicks become lines in the main pane, and every kicked window closes. A kill
// that ngircd tells only in its ERROR brings the kill box, once.
#include "ClientSide.h"

#include "core/IRCClientSocket.h"
#include "core/Utilities.h"
#include "net/Sockets.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/PaneLines.h"
#include "ui/MessageBox.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kKickedLine = "! You have been kicked out of channel ";

int ChannelWindows(const ClientSide& client)
{
    int count = 0;
    for (HWND child = ::GetWindow(client.main->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        count += dynamic_cast<CChanWnd*>(CWnd::FromHandle(child)) != nullptr;
    return count;
}

// The main pane's lines that tell of a kick.
std::vector<std::string> KickLines()
{
    std::vector<std::string> kicks;
    for (const std::string& line : PaneLines(*g_controlBar->GetOutputPane()))
        if (line.rfind(kKickedLine, 0) == 0) kicks.push_back(line);
    return kicks;
}

// Waits, without running the loop, until the client's socket holds `bytes` unread: the lines
// that make them are then taken in together, as when a server sends them in one burst.
::testing::AssertionResult WaitUnread(std::size_t bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        DWORD ready = 0;
        if (!g_networkControl->GetNetworkWnd()->GetSocket()->IOCtl(FIONREAD, &ready))
            return ::testing::AssertionFailure() << "cannot ask the socket";
        if (ready >= bytes) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "only " << ready << " of " << bytes << " bytes arrived";
    }
}

TEST(KicksFromAScriptedServer, AHundredAtOnceBringOneBoxAndALineForEachOther)
{
    constexpr int kChannels = 100;
    ScriptedServer server;
    ClientSide client(false);
    ASSERT_TRUE(client.RegisterWith(server));
    std::string joins;
    for (int i = 1; i <= kChannels; ++i) joins += ":kestrin!kuser@127.0.0.1 JOIN :#c" + std::to_string(i) + "\r\n";
    server.Send(joins);
    ASSERT_TRUE(PumpUntil([&] { return ChannelWindows(client) == kChannels; }, std::chrono::seconds(60)));

    std::string kicks;
    for (int i = 1; i <= kChannels; ++i) kicks += ":op!o@example.net KICK #c" + std::to_string(i) + " kestrin :enough\r\n";
    server.Send(kicks);
    ASSERT_TRUE(WaitUnread(kicks.size()));
    client.boxes.ExpectBox(IDOK);
    ASSERT_TRUE(PumpUntil([&] { return ChannelWindows(client) == 0; }, std::chrono::seconds(60)));
    const auto boxes = client.boxes.Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Kicked out of channel");
    EXPECT_EQ(boxes[0].text.Left(53), "You have been kicked out of channel #c1 by op. (enoug");
    const std::vector<std::string> lines = KickLines();
    ASSERT_EQ(lines.size(), std::size_t(kChannels - 1));
    EXPECT_EQ(lines.front(), std::string(kKickedLine) + "#c2 by op. (enough)");
    EXPECT_EQ(lines.back(), std::string(kKickedLine) + "#c100 by op. (enough)");
    // No PART for a channel we were kicked from.
    const std::vector<std::string> sent = server.Lines();
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const std::string& l) { return l.rfind("PART", 0) == 0; }));
}

NgircdServer::Options WithAnOperator()
{
    NgircdServer::Options options;
    options.extraConfig = "[Operator]\n\tName = boss\n\tPassword = sesame";
    return options;
}

class KicksAndKillsTest : public ClientServerTest {
protected:
    KicksAndKillsTest() : ClientServerTest(WithAnOperator()) {}

    void Connect()
    {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
    }
};

TEST_F(KicksAndKillsTest, AnOperatorsKillBringsTheKillBoxOnce)
{
    Connect();
    LineClient oper;
    ASSERT_TRUE(oper.Connect(Server().Port()));
    ASSERT_TRUE(oper.Register("boss"));
    ASSERT_TRUE(oper.Send("OPER boss sesame"));
    ASSERT_TRUE(oper.ReadUntil(LineClient::Command("381")));

    client->boxes.ExpectBox(IDOK);
    ASSERT_TRUE(oper.Send("KILL kestrin :Flooding the channel"));
    ASSERT_TRUE(PumpUntil([&] { return g_state.connected == 0 && !client->boxes.Shown().empty(); }));
    PumpPending();
    const auto boxes = client->boxes.Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "You've been /killed");
    EXPECT_NE(boxes[0].text.Find("by boss. The message is:\n\nFlooding the channel\n\n"), -1) << boxes[0].text;
}

TEST_F(KicksAndKillsTest, AnOperatorKickingUsFromManyChannelsBringsOneBox)
{
    constexpr int kChannels = 8;  // ngircd lets a user join at most 10
    Connect();
    LineClient op;
    ASSERT_TRUE(op.Connect(Server().Port()));
    ASSERT_TRUE(op.Register("chanop"));
    std::string channels;
    for (int i = 1; i <= kChannels; ++i) channels += (i > 1 ? ",#k" : "#k") + std::to_string(i);
    ASSERT_TRUE(op.Send("JOIN " + channels));
    const std::string last = "#k" + std::to_string(kChannels);
    ASSERT_TRUE(op.ReadUntil([&](const std::string& l) { return l.find(" 366 chanop " + last + " ") != std::string::npos; }));
    SendIRCLine("JOIN " + CString(channels.c_str()));
    ASSERT_TRUE(PumpUntil([&] { return ChannelWindows(*client) == kChannels; }));
    ASSERT_TRUE(WhilePumping([&] {
        return op.ReadUntil([&](const std::string& l) { return l.find("JOIN :" + last) != std::string::npos || l.find("JOIN " + last) != std::string::npos; });
    }));

    // One burst of kicks; the operator sees each as we do, so we know how many bytes to await.
    std::string kicks;
    for (int i = 1; i <= kChannels; ++i) kicks += (i > 1 ? "\r\nKICK #k" : "KICK #k") + std::to_string(i) + " kestrin :enough";
    ASSERT_TRUE(op.Send(kicks));
    std::size_t bytes = 0;
    for (int i = 1; i <= kChannels; ++i) {
        std::string line;
        ASSERT_TRUE(op.ReadUntil([&](const std::string& l) { return l.find(" KICK #k" + std::to_string(i) + " kestrin") != std::string::npos; }, &line));
        bytes += line.size() + 2;
    }
    ASSERT_TRUE(WaitUnread(bytes));
    client->boxes.ExpectBox(IDOK);
    ASSERT_TRUE(PumpUntil([&] { return ChannelWindows(*client) == 0; }));
    const auto boxes = client->boxes.Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Kicked out of channel");
    EXPECT_EQ(KickLines().size(), std::size_t(kChannels - 1));
    EXPECT_EQ(g_state.connected, 1);
}

}  // namespace
