// A handler that opens a box in the middle of what the server sent: the box's loop goes on with
// the next lines and the close, and the client sees everything in the order the server sent it,
// the end of the connection last.
#include "ClientSide.h"

#include "core/IRCClientSocket.h"
#include "support/BoxingSubscriber.h"
#include "support/ScriptedServer.h"

#include <poll.h>

#include <string>

namespace {

std::string Line(const char* text)
{
    return std::string(":bob!b@example.net PRIVMSG kestrin :") + text + "\r\n";
}

// Waits until the server's end of the connection has reached the client's socket, and with it
// every byte sent before.
bool ServerEndArrived(SOCKET socket)
{
    pollfd fd{int(socket), POLLRDHUP, 0};
    return poll(&fd, 1, 10000) == 1 && (fd.revents & POLLRDHUP);
}

TEST(ReceivedLineOrder, ABoxInTheMiddleOfAReadTakesTheNextReadAndTheCloseAfterIt)
{
    ScriptedServer server;
    ClientSide client(false);
    ASSERT_TRUE(client.RegisterWith(server));

    BoxingSubscriber subscriber("A");
    client.boxes.ExpectBox(IDOK);
    subscriber.beforeBox = [&] {
        server.Send(Line("D"));
        server.Close();
        EXPECT_TRUE(ServerEndArrived(g_networkControl->GetNetworkWnd()->GetSocket()->m_hSocket));
    };
    server.Send(Line("A") + Line("B") + Line("C"));
    ASSERT_TRUE(PumpUntil([&] { return client.watcher->Count(C_imDisconnect::Type) == 1; }));
    EXPECT_EQ(subscriber.notes,
              (std::vector<std::string>{"A", "B (box open)", "C (box open)", "D (box open)", "Disconnect (box open)"}));
    EXPECT_EQ(client.boxes.Shown().size(), 1u);
}

}  // namespace
