// A server that sends what no server should: an overlong line, binary garbage, a line of 20
// parameters, and a last line without its end before it closes. The client stays connected as
// long as the server does, shows notes, opens no box, and loses none of the lines after them.
#include "ClientSide.h"

#include "irc/imDisconnect.h"
#include "irc/imError.h"
#include "irc/imServerNumeric.h"
#include "support/ScriptedServer.h"

#include <string>

namespace {

std::string TwentyParameters()
{
    std::string line = ":irc.test 005 kestrin";
    for (int i = 1; i <= 20; ++i) line += " P" + std::to_string(i) + "=x";
    return line + " :are supported by this server";
}

TEST(BadServerInput, TheClientStaysConnectedAndLosesNoLaterLine)
{
    ScriptedServer server;
    ClientSide client(false);
    ASSERT_TRUE(client.RegisterWith(server));

    const std::string after = ":bob!b@example.net PRIVMSG kestrin :after the garbage";
    server.Send(":bob!b@example.net PRIVMSG kestrin :" + std::string(12000, 'x') + "\r\n");
    server.Send(std::string("\x01\xff\xfe\x7f garbage\0hidden\r\n", 21));
    server.Send(std::string(4000, '\xff') + "\n");
    server.Send(TwentyParameters() + "\r\n");
    server.Send(after + "\r\n");
    ASSERT_TRUE(PumpUntil([&] {
        return std::find(client.watcher->raws.begin(), client.watcher->raws.end(), after) != client.watcher->raws.end();
    }));
    EXPECT_EQ(g_state.connected, 1);
    EXPECT_TRUE(client.HasNote("A line from the server longer than 8191 bytes was skipped."));
    EXPECT_TRUE(client.HasNote("Unrecognised IRC data"));
    EXPECT_NE(std::find(client.watcher->raws.begin(), client.watcher->raws.end(), TwentyParameters()),
              client.watcher->raws.end());

    // The last line has no line end; the server closes right after it.
    server.Send("ERROR :Closing Link: kestrin (Goodbye)");
    server.Close();
    ASSERT_TRUE(PumpUntil([&] { return client.watcher->Count(C_imDisconnect::Type) == 1; }));
    ASSERT_GE(client.watcher->types.size(), 2u);
    EXPECT_EQ(client.watcher->types[client.watcher->types.size() - 2], C_imError::Type);
    EXPECT_EQ(client.watcher->types.back(), C_imDisconnect::Type);
    EXPECT_EQ(g_state.connected, 0);
    EXPECT_TRUE(client.boxes.Shown().empty());
}

}  // namespace
