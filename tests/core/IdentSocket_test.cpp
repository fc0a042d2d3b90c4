// The ident responder's connections: one query line, one answer, then the connection closes.
#include "support/RawPeer.h"

#include "core/GlobalState.h"
#include "core/IdentListener.h"
#include "core/IdentSocket.h"
#include "net/AsyncSocket.h"
#include "support/HeadlessBoxes.h"
#include "support/LoopTicker.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {

// Accepts into ident connections as the ident listener does, on a port of the system's choice.
class TestListener : public CAsyncSocket {
public:
    TestListener()
    {
        EXPECT_TRUE(Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.1"));
        EXPECT_TRUE(Listen());
        CString address;
        GetSockName(address, port);
    }
    void OnAccept(int) override
    {
        auto* connection = new CIdentSocket;
        if (Accept(*connection))
            connection->Accepted();
        else
            delete connection;
    }
    UINT port = 0;
};

struct IdentCase {
    std::vector<std::string> chunks;
    std::string reply;  // empty: closed without an answer
};

class IdentTest : public ::testing::TestWithParam<IdentCase> {
protected:
    IdentTest() { g_state.userName = "kuser"; }
    ~IdentTest() override { g_state.userName.Empty(); }
    HeadlessBoxes m_boxes;
};

TEST_P(IdentTest, AnswersOneQueryAndCloses)
{
    TestListener listener;
    RawPeer peer(uint16_t(listener.port), GetParam().chunks);
    ASSERT_TRUE(PumpUntil([&] { return peer.Done(); }));
    EXPECT_TRUE(peer.ClosedByClient());
    EXPECT_EQ(peer.Reply(), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, IdentTest,
    ::testing::Values(IdentCase{{"6191, 23\r\n"}, "6191, 23 : USERID : UNIX : kuser\r\n"},
                      IdentCase{{"6191, ", "23\r\n"}, "6191, 23 : USERID : UNIX : kuser\r\n"},
                      // A bare line feed ends the query without eating its last digit.
                      IdentCase{{"6191, 23\n"}, "6191, 23 : USERID : UNIX : kuser\r\n"},
                      IdentCase{{"\n"}, " : USERID : UNIX : kuser\r\n"},
                      IdentCase{{std::string(31, '1')}, ""},
                      IdentCase{{std::string(20, '1'), std::string(20, '2') + "\r\n"}, ""}));

// A server that connected for its query and has not sent it yet would keep the connection for
// the whole wait; when the server connection ends and its listener goes, the connection goes too.
TEST(IdentListenerTest, ConnectionsStillWaitingEndWithTheListener)
{
    HeadlessBoxes boxes;
    LoopTicker ticker;  // the accept posts nothing
    auto* listener = new CIdentListener;
    ASSERT_TRUE(listener->Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.1"));
    ASSERT_TRUE(listener->Listen());
    CString address;
    UINT port = 0;
    listener->GetSockName(address, port);
    RawPeer peer(uint16_t(port), {});
    ASSERT_TRUE(PumpUntil([&] { return CIdentSocket::GetOpenCount() == 1; }));
    delete listener;
    EXPECT_EQ(CIdentSocket::GetOpenCount(), 0);
    ASSERT_TRUE(PumpUntil([&] { return peer.Done(); }));
    EXPECT_TRUE(peer.ClosedByClient());
    EXPECT_EQ(peer.Reply(), "");
}

}  // namespace
