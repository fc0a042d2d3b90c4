// Registering with a real IRC server through CAsyncSocket and the message loop, the way the
// client's server socket does: lines cut from OnReceive, the server's PING answered, and the
// close notification only after the last line was read.
#include "net/AsyncSocket.h"
#include "support/NgircdServer.h"
#include "support/NgircdTest.h"
#include "support/Pump.h"
#include "ui/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kNick = "kestrin";

bool IsCommand(const std::string& line, const std::string& command)
{
    std::size_t start = 0;
    if (!line.empty() && line[0] == ':') {
        start = line.find(' ');
        if (start == std::string::npos) return false;
        ++start;
    }
    return line.compare(start, command.size(), command) == 0 &&
           (line.size() == start + command.size() || line[start + command.size()] == ' ');
}

// A minimal server connection: registers on connect, cuts lines at LF (dropping a CR before
// it), answers PING, and records what it saw. Reads at most `chunk` bytes per notification,
// so a burst of lines takes many notifications and lines straddle reads.
class ServerConnection : public CAsyncSocket {
public:
    explicit ServerConnection(int chunk) : m_chunk(chunk) {}

    int connectError = -1;
    int closeError = -1;
    bool closed = false;
    bool notifiedAfterClose = false;
    int readAtClose = -1;        // what Receive returned inside OnClose
    std::string pendingAtClose;  // bytes of an unfinished line at close
    std::vector<std::string> lines;
    std::vector<std::string> sent;

    bool Saw(const std::string& command) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return IsCommand(l, command); });
    }
    int IndexOf(const std::string& command) const
    {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return IsCommand(l, command); });
        return it == lines.end() ? -1 : int(it - lines.begin());
    }

    std::string Transcript() const
    {
        std::string text = "lines received:";
        for (const std::string& line : lines) text += "\n  " + line;
        return text;
    }

    void SendLine(const std::string& line)
    {
        const std::string data = line + "\r\n";
        EXPECT_EQ(Send(data.data(), int(data.size())), int(data.size())) << "error " << GetLastError();
        sent.push_back(line);
    }

    void OnConnect(int error) override
    {
        Note();
        connectError = error;
        if (error != 0) return;
        SendLine(std::string("NICK ") + kNick);
        SendLine(std::string("USER ") + kNick + " 0 * :Kestrin registration test");
    }

    void OnReceive(int error) override
    {
        Note();
        EXPECT_EQ(error, 0);
        std::string buffer(std::size_t(m_chunk), '\0');
        const int got = Receive(buffer.data(), m_chunk);
        if (got <= 0) return;
        m_pending.append(buffer.data(), std::size_t(got));
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            std::string line = m_pending.substr(0, end > 0 && m_pending[end - 1] == '\r' ? end - 1 : end);
            m_pending.erase(0, end + 1);
            Handle(line);
        }
    }

    void OnClose(int error) override
    {
        Note();
        closed = true;
        closeError = error;
        char byte;
        readAtClose = Receive(&byte, 1);
        pendingAtClose = m_pending;
    }

private:
    void Handle(const std::string& line)
    {
        lines.push_back(line);
        if (line.rfind("PING", 0) != 0) return;
        const std::size_t colon = line.find(':');
        SendLine(colon == std::string::npos ? std::string("PONG :") + kNick : "PONG " + line.substr(colon));
    }

    // Every notification wakes the waiting loop, so that the test's condition is looked at again.
    void Note()
    {
        if (closed) notifiedAfterClose = true;
        PostMessage(nullptr, WM_NULL);
    }

    int m_chunk;
    std::string m_pending;
};

NgircdServer::Options WithAuthPing()
{
    // The server PINGs with a random token right after NICK and welcomes the client only after
    // the matching PONG: a real server PING at once, and a check of the answer.
    NgircdServer::Options options;
    options.authPing = true;
    return options;
}

class ServerRegistrationTest : public NgircdTest, public ::testing::WithParamInterface<int> {
protected:
    ServerRegistrationTest() : NgircdTest(WithAuthPing()) {}
};

TEST_P(ServerRegistrationTest, RegistersAnswersPingReadsMotdAndClosesAfterQuit)
{
    ServerConnection connection(GetParam());
    ASSERT_TRUE(connection.Create());
    if (!connection.Connect("127.0.0.1", Server().Port())) {
        ASSERT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    }
    ASSERT_TRUE(PumpUntil([&] { return connection.connectError != -1; }));
    ASSERT_EQ(connection.connectError, 0);

    ASSERT_TRUE(PumpUntil([&] { return connection.Saw("376") || connection.closed; }));
    ASSERT_FALSE(connection.closed) << "the server closed the connection; " << connection.Transcript();
    const int ping = connection.IndexOf("PING");
    ASSERT_GE(ping, 0) << "the server sent no PING";
    EXPECT_LT(ping, connection.IndexOf("001"));
    const std::string& pingLine = connection.lines[std::size_t(ping)];
    EXPECT_NE(std::find(connection.sent.begin(), connection.sent.end(), "PONG " + pingLine.substr(pingLine.find(':'))),
              connection.sent.end())
        << pingLine;
    EXPECT_EQ(connection.lines[std::size_t(connection.IndexOf("001"))].rfind(
                  std::string(":") + NgircdServer::kServerName + " 001 " + kNick + " ", 0),
              0u);
    EXPECT_TRUE(std::any_of(connection.lines.begin(), connection.lines.end(), [](const std::string& line) {
        return IsCommand(line, "372") && line.find(NgircdServer::kMotdText) != std::string::npos;
    })) << "no MOTD line with the known text";
    for (const std::string& line : connection.lines)
        EXPECT_EQ(line.find('\r'), std::string::npos) << "a CR was left in a line";

    connection.SendLine("QUIT :done");
    ASSERT_TRUE(PumpUntil([&] { return connection.closed; }));
    EXPECT_EQ(connection.closeError, 0);
    ASSERT_FALSE(connection.lines.empty());
    EXPECT_TRUE(IsCommand(connection.lines.back(), "ERROR")) << connection.lines.back();
    EXPECT_EQ(connection.pendingAtClose, "");
    EXPECT_EQ(connection.readAtClose, 0) << "data was left unread when the close was reported";

    // Nothing follows the close notification.
    connection.Close();
    PumpPending();
    EXPECT_FALSE(connection.notifiedAfterClose);
}

// One byte per notification, an odd size that splits lines anywhere, and whole bursts at once.
INSTANTIATE_TEST_SUITE_P(ReadSizes, ServerRegistrationTest, ::testing::Values(1, 61, 8192),
                         [](const ::testing::TestParamInfo<int>& info) { return "Read" + std::to_string(info.param); });

}  // namespace
