// CSocket: a blocking stream socket whose every wait is bounded by its deadline.
#include "net/Socket.h"

#include "support/CannedHttpPeer.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gathers data until Receive gives 0 or less and leaves that result in lastResult, so a caller can
// tell the peer's close (0) from a failure (SOCKET_ERROR). What arrived before a failure is still
// returned.
std::string ReadToEnd(CSocket& socket, int& lastResult)
{
    std::string all;
    char buffer[256];
    while ((lastResult = socket.Receive(buffer, sizeof buffer)) > 0)
        all.append(buffer, size_t(lastResult));
    return all;
}

TEST(Socket, SendsAndReceivesUntilThePeerCloses)
{
    CannedHttpPeer peer("the answer");
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetDeadline(10000);
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port()));
    const std::string request = "question\r\n\r\n";
    EXPECT_EQ(socket.Send(request.data(), int(request.size())), int(request.size()));
    // Starts at a value that is neither 0 nor SOCKET_ERROR, so the check below can pass only if
    // the read loop stored its result.
    int last = -2;
    EXPECT_EQ(ReadToEnd(socket, last), "the answer");
    EXPECT_EQ(last, 0);
    EXPECT_EQ(peer.Requests(), std::vector<std::string>{request});
}

TEST(Socket, AFailedConnectionSaysWhy)
{
    struct Case {
        const char* host;
        UINT port;
        int error;
    };
    // One case for each way to fail: a port nobody listens on, a name under the reserved "invalid"
    // domain that cannot resolve, no host, and port 0, which cannot be connected to.
    const Case cases[] = {
        {"127.0.0.1", ScriptedServer::ClosedPort(), WSAECONNREFUSED},
        {"nowhere.kestrin.invalid", 80, WSAHOST_NOT_FOUND},
        {"", 80, WSAEDESTADDRREQ},
        {"127.0.0.1", 0, WSAEADDRNOTAVAIL},
    };
    for (const Case& c : cases) {
        // A new socket for each case, since Create refuses to run twice on the same object.
        CSocket socket;
        ASSERT_TRUE(socket.Create());
        socket.SetDeadline(10000);
        EXPECT_FALSE(socket.Connect(c.host, c.port)) << c.host;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.host;
    }
}

TEST(Socket, APeerThatNeverAnswersRunsIntoTheDeadline)
{
    CannedHttpPeer peer("", CannedHttpPeer::Mode::silent);
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetDeadline(200);
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port()));
    ASSERT_EQ(socket.Send("x\r\n\r\n", 5), 5);
    char buffer[16];
    // The silent peer has taken the request, so it is the deadline that ends this wait, with a
    // result distinct from the 0 of a closed connection.
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
}

TEST(Socket, TheDeadlineBoundsTheWholeExchangeNotEachRead)
{
    // Every read gets a byte well within any per-read bound; only the total is too long.
    CannedHttpPeer peer(std::string(200, 'x'), CannedHttpPeer::Mode::drip);
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetDeadline(400);
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port()));
    ASSERT_EQ(socket.Send("x\r\n\r\n", 5), 5);
    int last = 0;
    const std::string got = ReadToEnd(socket, last);
    // If the deadline started afresh with each read, the 200 bytes would all arrive and the last
    // result would be 0. An error with fewer than 200 bytes shows that the exchange was cut off
    // partway.
    EXPECT_EQ(last, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_LT(got.size(), 200u);
}

TEST(Socket, CallsOutOfOrderFail)
{
    // Walks through the states in order: without Create there is no socket, after Create there is
    // one but no connection, and a second Create on the same object fails.
    CSocket socket;
    char buffer[4];
    EXPECT_EQ(socket.Receive(buffer, 4), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    ASSERT_TRUE(socket.Create());
    EXPECT_EQ(socket.Send("x", 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
    EXPECT_FALSE(socket.Create());
}

}  // namespace
