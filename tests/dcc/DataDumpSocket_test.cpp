// The inter-client frame sender: the frame goes out whole, and a failure is one line in the pane
// it was given (the chat window that waits for the other client), or in the current one when
// that pane has gone meanwhile.
#include "DCCTestBed.h"

#include "core/InterClientFrame.h"
#include "dcc/DCCChatListenSocket.h"
#include "dcc/DataDumpSocket.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"

namespace {

class DataDumpTest : public DCCTestBed {};

TEST_F(DataDumpTest, TheWholeFrameGoesOutAndTheConnectionCloses)
{
    ScriptedServer peer;
    const std::string payload(5000, 'p');
    std::string frame = InterClientFrame::Make("UInf", {CString(payload), "", "", "", "", ""});
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", peer.Port(), frame));
    ASSERT_TRUE(PumpUntil([&] { return peer.ClientClosed(); }));
    EXPECT_EQ(peer.ReceivedBytes(), frame.size());
    const std::size_t length = frame.size() - 2;
    EXPECT_EQ(std::size_t(uint8_t(frame[0])) | std::size_t(uint8_t(frame[1])) << 8, length);
}

TEST_F(DataDumpTest, AFailureIsALineInTheWaitingChatWindow)
{
    auto* listener = new CDCCChatListenSocket("bob");
    CDCCChatWnd* window = OnlyWindow<CDCCChatWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(listener->GetOutputPane(), window->GetPane());
    const std::string frame = InterClientFrame::Make("DCCc", {"kestrin", "2130706433", "5000"});
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", ScriptedServer::ClosedPort(), frame, listener->GetOutputPane()));
    ASSERT_TRUE(PumpUntil([&] { return !PaneLines(*window->GetPane()).empty(); }));
    EXPECT_EQ(PaneLines(*window->GetPane()), std::vector<std::string>{"[PlumConnect/send] Couldn't connect to required address."});
    EXPECT_TRUE(notes.empty());

    // The window closes before the next failure is known: the line goes to the main console.
    ASSERT_NE(g_controlBar, nullptr);
    COutputWnd* console = g_controlBar->GetOutputPane();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", ScriptedServer::ClosedPort(), frame, listener->GetOutputPane()));
    window->DestroyWindow();
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<std::string> lines = PaneLines(*console);
        return !lines.empty() && lines.back() == "[PlumConnect/send] Couldn't connect to required address.";
    }));
}

}  // namespace
