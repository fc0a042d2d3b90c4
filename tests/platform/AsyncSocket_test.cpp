// CAsyncSocket against a real message loop on loopback.
// The system's socket headers come before the platform's (which then keeps their definitions).
#include <netinet/in.h>
#include <netinet/tcp.h>

#include "net/AsyncSocket.h"
#include "base/LastError.h"
#include "support/FileSizeLimit.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "ui/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Accepted sockets take their listener's notification kinds.
constexpr long kAll = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

// Makes GetMessage return after a notification, so that PumpUntil looks again.
void Wake()
{
    // With no window the message goes to the calling thread's own queue, and WM_NULL asks for
    // nothing, so its one effect is that a waiting GetMessage returns.
    PostMessage(nullptr, WM_NULL);
}

// Records its notifications; a hook runs last, so it may delete the socket.
class Probe : public CAsyncSocket {
public:
    using Hook = std::function<void(Probe&)>;
    // Names in the order of arrival, so tests can check what came first and last as well as how
    // often.
    std::vector<std::string> events;
    // Both error fields start at -1 because 0 means success; a notification that never came cannot
    // pass for a good one.
    int connectError = -1;
    int closeError = -1;
    int receives = 0;
    int sends = 0;
    std::string received;
    // An empty hook is skipped: the notification is then just recorded, and bytes that came in
    // stay unread on the socket.
    Hook onConnect, onReceive, onSend, onAccept, onClose;

    int Count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e == event;
        return n;
    }
    // Reads whatever is there now.
    void Drain()
    {
        // Zero (the peer's end) and SOCKET_ERROR (as when nothing more is there) both end the
        // loop. Bytes are appended, so several calls build up one stream in received.
        char buffer[65536];
        int got;
        while ((got = Receive(buffer, sizeof buffer)) > 0)
            received.append(buffer, size_t(got));
    }

    void OnConnect(int error) override
    {
        connectError = error;
        Note("connect", onConnect);
    }
    // The count goes up before the hook runs, so a hook sees receives == 1 during its first call.
    // Nothing is read here; that is left to the hook.
    void OnReceive(int) override
    {
        ++receives;
        Note("receive", onReceive);
    }
    void OnSend(int) override
    {
        ++sends;
        Note("send", onSend);
    }
    void OnAccept(int) override { Note("accept", onAccept); }
    void OnClose(int error) override
    {
        closeError = error;
        Note("close", onClose);
    }

private:
    // The caller sets its counters and error fields first, then calls this as its last step. After
    // the hook no member may be touched, neither here nor in the caller, since the object may be
    // gone.
    void Note(const char* event, const Hook& hook)
    {
        events.push_back(event);
        Wake();
        if (hook)
            hook(*this);
    }
};

// Fixture with a listener on loopback and one connection to it. The client connects, the
// listener's hook accepts into server, and both ends run on the test's own message loop, so
// nothing advances unless the test pumps.
class AsyncSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, which GetSockName then puts into port for the
        // clients; a fixed number could already be in use.
        ASSERT_TRUE(listener.Create(0, SOCK_STREAM, kAll, "127.0.0.1"));
        ASSERT_TRUE(listener.Listen());
        CString address;
        ASSERT_TRUE(listener.GetSockName(address, port));
        EXPECT_EQ(address, "127.0.0.1");
        // Takes a connection only while server is empty. A test that resets server can therefore
        // connect again through the same listener, and one that needs a second connection at the
        // same time has to put in its own hook.
        listener.onAccept = [this](Probe& l) {
            if (server)
                return;
            server = std::make_unique<Probe>();
            EXPECT_TRUE(l.Accept(*server));
        };
    }

    // A connected client and its accepted server end, each past its first OnSend; with buffers,
    // the client's send and the server's receive buffer are that small.
    void Connect(const char* host = "127.0.0.1", int buffers = 0)
    {
        // The receive size is set on the listener because an accepted socket inherits it, so it
        // holds from the start of the connection. The client's send size likewise goes in between
        // Create and Connect.
        if (buffers > 0)
            ASSERT_TRUE(listener.SetSockOpt(SO_RCVBUF, &buffers, sizeof buffers));
        ASSERT_TRUE(client.Create());
        if (buffers > 0)
            ASSERT_TRUE(client.SetSockOpt(SO_SNDBUF, &buffers, sizeof buffers));
        // A false return with WSAEWOULDBLOCK is the usual course: the connection is under way and
        // its result comes through OnConnect while the loop runs.
        if (!client.Connect(host, port)) {
            ASSERT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
        }
        // Waiting for the first OnSend of both ends gives tests a known start: that notification
        // is used up, and another comes only after a send that could not take everything.
        ASSERT_TRUE(PumpUntil([&] { return client.sends > 0 && server && server->sends > 0; }));
    }

    // A loopback port where nothing listens: bound, so nobody else takes it meanwhile.
    UINT ClosedPort(CAsyncSocket& holder)
    {
        // The socket is bound but never listens, so attempts to connect to it are refused. The
        // holder has to live as long as the caller uses the number.
        CString address;
        UINT closed = 0;
        EXPECT_TRUE(holder.Create(0, SOCK_STREAM, FD_READ, "127.0.0.1"));
        EXPECT_TRUE(holder.GetSockName(address, closed));
        return closed;
    }

    Probe listener;
    Probe client;
    // Null until the listener's hook has accepted a connection, and null again after a reset,
    // which lets the hook accept the next one.
    std::unique_ptr<Probe> server;
    UINT port = 0;
};

// The connecting end gets "connect" and then "send", once each. The accepted end was connected
// from the beginning, so it gets "send" without a "connect".
TEST_F(AsyncSocketTest, ConnectIsReportedThenWritableOnce)
{
    Connect();
    EXPECT_EQ(client.connectError, 0);
    ASSERT_GE(client.events.size(), 2u);
    EXPECT_EQ(client.events[0], "connect");
    EXPECT_EQ(client.events[1], "send");
    EXPECT_EQ(client.Count("connect"), 1);
    EXPECT_EQ(client.Count("send"), 1);
    EXPECT_EQ(server->Count("send"), 1);
    EXPECT_EQ(server->Count("connect"), 0);

    CString address;
    UINT clientPort = 0, peerPort = 0;
    ASSERT_TRUE(client.GetPeerName(address, peerPort));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(peerPort, port);
    // The addresses are checked crosswise: the client's peer is the listener's port, and the
    // server's peer has to be the port the client finds as its own.
    ASSERT_TRUE(client.GetSockName(address, clientPort));
    ASSERT_TRUE(server->GetPeerName(address, peerPort));
    EXPECT_EQ(peerPort, clientPort);
}

TEST_F(AsyncSocketTest, ConnectsByName)
{
    Connect("localhost");
    EXPECT_EQ(client.connectError, 0);
}

// A refusal is reported through OnConnect with its number. No "send" and no "close" may follow, as
// there never was a connection.
TEST_F(AsyncSocketTest, RefusedConnectionIsReportedWithItsNumber)
{
    CAsyncSocket holder;
    UINT closed = ClosedPort(holder);
    ASSERT_TRUE(client.Create());
    if (!client.Connect("127.0.0.1", closed)) {
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    }
    ASSERT_TRUE(PumpUntil([&] { return client.Count("connect") > 0; }));
    EXPECT_EQ(client.connectError, WSAECONNREFUSED);
    EXPECT_EQ(client.Count("send"), 0);
    EXPECT_EQ(client.Count("close"), 0);
    // The general error texts read socket numbers too.
    EXPECT_EQ(GetErrorText(DWORD(WSAECONNREFUSED)), "The connection was refused.");
}

// Each case gets a fresh socket, and its steps are joined by && so that the last call is the one
// expected to fail. If an earlier step failed, the result would be false too, but the error number
// would tell them apart.
TEST_F(AsyncSocketTest, CallsThatCannotWorkFailWithTheirNumbers)
{
    CAsyncSocket holder;
    UINT closed = ClosedPort(holder);
    struct Case {
        const char* what;
        std::function<BOOL(CAsyncSocket&)> call;
        int error;
    };
    const Case cases[] = {
        {"connect without a socket", [](CAsyncSocket& s) { return s.Connect("127.0.0.1", 1); }, WSAENOTSOCK},
        {"connect to port 0", [](CAsyncSocket& s) { return s.Create() && s.Connect("127.0.0.1", 0); }, WSAEADDRNOTAVAIL},
        {"connect to an unknown host",
         [](CAsyncSocket& s) { return s.Create() && s.Connect("kestrin-no-such-host.invalid", 6667); }, WSAHOST_NOT_FOUND},
        {"create twice", [](CAsyncSocket& s) { return s.Create() && s.Create(); }, WSAEINVAL},
        {"create on a port in use", [&](CAsyncSocket& s) { return s.Create(closed, SOCK_STREAM, FD_READ, "127.0.0.1"); },
         WSAEADDRINUSE},
        {"send before connecting", [](CAsyncSocket& s) { return s.Create() && s.Send("x", 1) != SOCKET_ERROR; },
         WSAENOTCONN},
        {"receive on a listener",
         [](CAsyncSocket& s) {
             char c;
             return s.Create() && s.Listen() && s.Receive(&c, 1) != SOCKET_ERROR;
         },
         WSAENOTCONN},
        {"accept with nothing waiting",
         [](CAsyncSocket& s) {
             // This socket is destroyed before the caller asks for the error, so its destructor
             // must leave the number set by Accept as it is.
             CAsyncSocket other;
             return s.Create() && s.Listen() && s.Accept(other);
         },
         WSAEWOULDBLOCK},
        {"connect while connecting",
         [&](CAsyncSocket& s) { return s.Create() && (s.Connect("127.0.0.1", port), s.Connect("127.0.0.1", port)); },
         WSAEALREADY},
    };
    for (const Case& c : cases) {
        CAsyncSocket socket;
        EXPECT_FALSE(c.call(socket)) << c.what;
        EXPECT_EQ(CAsyncSocket::GetLastError(), c.error) << c.what;
    }
}

// The handler reads at most 10 bytes a call and never loops, so the 100 bytes need exactly 10
// notifications: a Receive that leaves data behind must lead to another one.
TEST_F(AsyncSocketTest, ReadNotificationRepeatsWhileDataRemains)
{
    Connect();
    client.onReceive = [](Probe& p) {
        char buffer[10];
        int got = p.Receive(buffer, sizeof buffer);
        if (got > 0)
            p.received.append(buffer, size_t(got));
    };
    std::string data(100, 'x');
    ASSERT_EQ(server->Send(data.data(), int(data.size())), 100);
    ASSERT_TRUE(PumpUntil([&] { return client.received.size() == data.size(); }));
    EXPECT_EQ(client.receives, 10);
    EXPECT_EQ(client.received, data);
}

// The first call leaves all the data alone. It must be reported a second time without new bytes
// arriving, and that call reads it, hence two notifications.
TEST_F(AsyncSocketTest, HandlerThatDoesNotReadIsCalledAgainLater)
{
    Connect();
    client.onReceive = [](Probe& p) {
        if (p.receives > 1)
            p.Drain();
    };
    ASSERT_EQ(server->Send("hello", 5), 5);
    ASSERT_TRUE(PumpUntil([&] { return client.received == "hello"; }));
    EXPECT_EQ(client.receives, 2);
}

// A read handler that runs a nested loop (a message box, say) is not called
// again from inside it before it has read; what it leaves is reported later.
TEST_F(AsyncSocketTest, NoNestedReadNotificationBeforeReceive)
{
    Connect();
    // A second connection marks loop iterations: its read notification shows
    // that the loop has polled while the first one's data was waiting.
    Probe marker;
    std::unique_ptr<Probe> markerServer;
    // The fixture's hook ignores further connections once server is set, so this one replaces it
    // to accept the marker's.
    listener.onAccept = [&](Probe& l) {
        markerServer = std::make_unique<Probe>();
        EXPECT_TRUE(l.Accept(*markerServer));
    };
    ASSERT_TRUE(marker.Create());
    marker.Connect("127.0.0.1", port);
    ASSERT_TRUE(PumpUntil([&] { return marker.sends > 0 && markerServer && markerServer->sends > 0; }));
    marker.onReceive = [](Probe& p) { p.Drain(); };

    int depth = 0, deepest = 0;
    client.onReceive = [&](Probe& p) {
        ++depth;
        deepest = std::max(deepest, depth);
        // On the first call the client's three bytes wait unread while a nested loop runs until
        // the marker has its "a". That proves the loop polled, and the client's count must still
        // be 1.
        if (p.receives == 1) {
            markerServer->Send("a", 1);
            PumpUntil([&] { return marker.received == "a"; });
            EXPECT_EQ(p.receives, 1) << "reported again before Receive";
            char c;
            // Reading one byte of "123" allows notifications again. The remaining "23" comes with
            // the second call, after this one has returned, so received ends as "23" and the depth
            // never passes 1.
            EXPECT_EQ(p.Receive(&c, 1), 1);
        } else {
            p.Drain();
        }
        --depth;
    };
    ASSERT_EQ(server->Send("123", 3), 3);
    ASSERT_TRUE(PumpUntil([&] { return client.received == "23"; }));
    EXPECT_EQ(client.receives, 2);
    EXPECT_EQ(deepest, 1);
}

// The server closes right after handing over its last bytes, while the client reads 1000 a call,
// so 200000 bytes take at least 200 reads. The end of the stream must not overtake those still
// waiting.
TEST_F(AsyncSocketTest, CloseComesOnlyAfterEveryByteWasRead)
{
    Connect();
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    size_t atClose = 0;
    client.onReceive = [](Probe& p) {
        char buffer[1000];
        int got = p.Receive(buffer, sizeof buffer);
        if (got > 0)
            p.received.append(buffer, size_t(got));
    };
    client.onClose = [&](Probe& p) { atClose = p.received.size(); };
    size_t sent = 0;
    // Sends until the socket would block, then returns; the next OnSend goes on from sent, which
    // lives outside the hook. Close comes only once all bytes are handed over.
    server->onSend = [&](Probe& s) {
        while (sent < data.size()) {
            int n = s.Send(data.data() + sent, int(data.size() - sent));
            if (n == SOCKET_ERROR)
                return;
            sent += size_t(n);
        }
        s.Close();
    };
    // The first call is made by hand. Connect has already used up the first OnSend, and no other
    // comes until a send falls short.
    server->onSend(*server);
    ASSERT_TRUE(PumpUntil([&] { return client.Count("close") > 0; }));
    EXPECT_EQ(client.closeError, 0);
    EXPECT_EQ(atClose, data.size());
    EXPECT_TRUE(client.received == data);
    EXPECT_EQ(client.events.back(), "close");
    char c;
    // After the close notification a read still answers 0, the orderly end, and not an error.
    EXPECT_EQ(client.Receive(&c, 1), 0);
}

// Small buffers against 4 MiB force the sender to stop again and again. Each stop has to be
// followed by an OnSend, or the transfer would hang with bytes left over.
TEST_F(AsyncSocketTest, PartialSendIsFollowedByWriteNotification)
{
    Connect("127.0.0.1", 4096);

    std::string data(4 << 20, '\0');
    // The pattern repeats every 251 bytes, which does not divide 4096 (remainder 80), so a lost or
    // doubled block of that size would shift it and show in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);
    size_t sent = 0;
    int blocked = 0, partial = 0;
    client.onSend = [&](Probe& p) {
        while (sent < data.size()) {
            int n = p.Send(data.data() + sent, int(data.size() - sent));
            if (n == SOCKET_ERROR) {
                EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
                ++blocked;
                return;
            }
            // Adds 1 when the socket took fewer bytes than offered. Such a send may cause a write
            // notification just as a blocked one may, so both go into the upper bound below.
            partial += size_t(n) < data.size() - sent;
            sent += size_t(n);
        }
    };
    server->onReceive = [](Probe& p) { p.Drain(); };
    client.onSend(client);
    // No message has been pumped since the first call, so the server has read nothing; had
    // everything gone out already, the test would prove nothing about write notifications.
    EXPECT_LT(sent, data.size());
    ASSERT_TRUE(PumpUntil([&] { return server->received.size() == data.size(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(server->received == data);
    EXPECT_GT(blocked, 0);
    // One after connecting, then only after sends that could not take everything.
    EXPECT_GE(client.sends, 2);
    EXPECT_LE(client.sends, 1 + blocked + partial);
}

TEST_F(AsyncSocketTest, ResetByPeerReachesOnClose)
{
    Connect();
    // Closing with unread data makes the system reset the connection.
    ASSERT_EQ(client.Send("unread", 6), 6);
    // The server has no read hook, so the 6 bytes stay in its buffer. The close must wait until
    // they have arrived there.
    ASSERT_TRUE(PumpUntil([&] {
        DWORD waiting = 0;
        return server->IOCtl(FIONREAD, &waiting) && waiting == 6;
    }));
    server->Close();
    client.onReceive = [](Probe& p) { p.Drain(); };
    ASSERT_TRUE(PumpUntil([&] { return client.Count("close") > 0; }));
    EXPECT_EQ(client.closeError, WSAECONNRESET);
}

// ShutDown ends the sending side while the client's socket stays open. The server first reads
// "last" and then gets an orderly close with error 0; later sends by the client fail at once.
TEST_F(AsyncSocketTest, ShutDownSendsEndsThePeersStream)
{
    Connect();
    ASSERT_EQ(client.Send("last", 4), 4);
    ASSERT_TRUE(client.ShutDown());
    EXPECT_EQ(client.Send("more", 4), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAESHUTDOWN);
    server->onReceive = [](Probe& p) { p.Drain(); };
    ASSERT_TRUE(PumpUntil([&] { return server->Count("close") > 0; }));
    EXPECT_EQ(server->received, "last");
    EXPECT_EQ(server->closeError, 0);
}

// The client has no read hook, so the notification leaves the 5 bytes where they are for FIONREAD
// to count.
TEST_F(AsyncSocketTest, IOCtlTellsWhatCanBeRead)
{
    Connect();
    ASSERT_EQ(server->Send("12345", 5), 5);
    ASSERT_TRUE(PumpUntil([&] { return client.receives > 0; }));
    DWORD waiting = 0;
    ASSERT_TRUE(client.IOCtl(FIONREAD, &waiting));
    EXPECT_EQ(waiting, 5u);
}

TEST_F(AsyncSocketTest, DontLingerOptionRoundTrips)
{
    ASSERT_TRUE(client.Create());
    // Going to 0 and back to 1 shows that the option can be set and cleared. The result starts at
    // -1, so a GetSockOpt that wrote nothing could not match.
    for (int value : {1, 0, 1}) {
        ASSERT_TRUE(client.SetSockOpt(SO_DONTLINGER, &value, sizeof value));
        int read = -1, length = sizeof read;
        ASSERT_TRUE(client.GetSockOpt(SO_DONTLINGER, &read, &length));
        EXPECT_EQ(read, value);
    }
}

// After Detach the connection lives on without its first object. Attach has to direct the
// notifications to the new one, and the old one must not hear of the bytes that follow.
TEST_F(AsyncSocketTest, DetachedSocketCarriesOnInAnotherObject)
{
    Connect();
    SOCKET handle = client.Detach();
    ASSERT_NE(handle, INVALID_SOCKET);
    EXPECT_EQ(client.m_hSocket, INVALID_SOCKET);
    Probe other;
    ASSERT_TRUE(other.Attach(handle));
    other.onReceive = [](Probe& p) { p.Drain(); };
    ASSERT_EQ(server->Send("moved", 5), 5);
    ASSERT_TRUE(PumpUntil([&] { return other.received == "moved"; }));
    EXPECT_EQ(client.receives, 0);
}

// Each notification may delete its socket; nothing may reach it afterwards
// (AddressSanitizer reports any use after the delete).
TEST_F(AsyncSocketTest, SocketDeletedInsideItsNotification)
{
    enum Where { inConnect, inSend, inReceive, inClose, inAccept, byOwner };
    // Each round has its own acceptor and connection, so nothing from one kind of deletion carries
    // over to the next.
    for (Where where : {inConnect, inSend, inReceive, inClose, inAccept, byOwner}) {
        SCOPED_TRACE(where);
        Probe acceptor;
        ASSERT_TRUE(acceptor.Create(0, SOCK_STREAM, kAll, "127.0.0.1"));
        ASSERT_TRUE(acceptor.Listen());
        CString address;
        UINT listenPort = 0;
        ASSERT_TRUE(acceptor.GetSockName(address, listenPort));

        bool deleted = false;
        std::unique_ptr<Probe> owned;
        // The flag is set before the delete because the hook, with the references it captured, is
        // a member of the socket and is destroyed along with it.
        auto deleteSelf = [&](Probe& p) {
            deleted = true;
            delete &p;
        };
        // Here the socket is destroyed through the unique_ptr that owns it, as when a notification
        // makes a parent object drop its connection.
        auto deleteByOwner = [&](Probe&) {
            deleted = true;
            owned.reset();
        };
        std::unique_ptr<Probe> accepted;
        acceptor.onAccept = [&](Probe& l) {
            accepted = std::make_unique<Probe>();
            EXPECT_TRUE(l.Accept(*accepted));
            // The peer sends on its first OnSend, so that the client has something to receive in
            // the rounds that delete it while reading.
            accepted->onSend = [](Probe& s) { s.Send("data", 4); };
            // These two rounds also need the peer's end. For inClose it brings on OnClose; for
            // byOwner a close may already be waiting behind the data when the socket is deleted in
            // OnReceive.
            if (where == inClose || where == byOwner)
                accepted->onSend = [](Probe& s) {
                    s.Send("data", 4);
                    s.Close();
                };
        };

        // This local pointer hides the fixture's client. In most rounds a hook deletes the object;
        // byOwner hands it to owned, and inAccept deletes it by hand further down.
        Probe* client = new Probe;
        if (where == byOwner)
            owned.reset(client);
        switch (where) {
        case inConnect: client->onConnect = deleteSelf; break;
        case inSend: client->onSend = deleteSelf; break;
        case inReceive: client->onReceive = deleteSelf; break;
        case inClose:
            client->onReceive = [](Probe& p) { p.Drain(); };
            client->onClose = deleteSelf;
            break;
        case inAccept: break;
        case byOwner: client->onReceive = deleteByOwner; break;
        }
        ASSERT_TRUE(client->Create());
        client->Connect("127.0.0.1", listenPort);

        if (where == inAccept) {
            // The listener itself goes inside OnAccept.
            auto* doomed = new Probe;
            ASSERT_TRUE(doomed->Create(0, SOCK_STREAM, kAll, "127.0.0.1"));
            ASSERT_TRUE(doomed->Listen());
            UINT doomedPort = 0;
            ASSERT_TRUE(doomed->GetSockName(address, doomedPort));
            // The connection is taken first, then the listener is deleted inside its own OnAccept.
            // The accepted socket is a local, so it goes away when the hook returns.
            doomed->onAccept = [&](Probe& l) {
                CAsyncSocket taken;
                l.Accept(taken);
                deleteSelf(l);
            };
            Probe caller;
            ASSERT_TRUE(caller.Create());
            caller.Connect("127.0.0.1", doomedPort);
            ASSERT_TRUE(PumpUntil([&] { return deleted; }));
            delete client;
        } else {
            ASSERT_TRUE(PumpUntil([&] { return deleted; }));
        }
        // More traffic for the deleted socket's descriptor must reach nobody.
        if (accepted && accepted->m_hSocket != INVALID_SOCKET)
            accepted->Send("more", 4);
        // A further connection keeps the loop running after the deletion, so a late message for
        // the old socket would be delivered now. The system hands out the lowest free descriptor,
        // so the witness may even get the old number.
        Probe witness;
        ASSERT_TRUE(witness.Create());
        witness.Connect("127.0.0.1", listenPort);
        ASSERT_TRUE(PumpUntil([&] { return witness.sends > 0; }));
    }
}

}  // namespace

TEST_F(AsyncSocketTest, OnlyAConnectionWithinTheHostGoesUnpaced)
{
    Connect();
    const auto control = [](CAsyncSocket& socket) {
        // The array starts zeroed and the length given is one short of its size, so the name is
        // terminated whatever the system writes.
        char name[32] = {};
        int length = sizeof name - 1;
        EXPECT_TRUE(socket.GetSockOpt(TCP_CONGESTION, name, &length, IPPROTO_TCP));
        return std::string(name);
    };
    const std::string before = control(*server);
    EXPECT_TRUE(client.UnpaceWithinHost());
    EXPECT_EQ(control(client), "reno");
    // The other end keeps the system's choice; a socket without a connection has nothing to pace.
    EXPECT_EQ(control(*server), before);
    CAsyncSocket unconnected;
    ASSERT_TRUE(unconnected.Create());
    EXPECT_FALSE(unconnected.UnpaceWithinHost());
    EXPECT_FALSE(listener.UnpaceWithinHost());
    // What it sends still arrives.
    EXPECT_EQ(client.Send("after", 5), 5);
    // The server has no read hook here, so the condition itself reads each time PumpUntil checks
    // it.
    ASSERT_TRUE(PumpUntil([&] {
        server->Drain();
        return server->received.size() >= 5;
    }));
    EXPECT_EQ(server->received, "after");
}

// A file of n bytes no two neighbouring runs of which look alike, for SendFile.
class SendFileTest : public AsyncSocketTest {
protected:
    void SetUp() override
    {
        AsyncSocketTest::SetUp();
        // The 77 bytes beyond 3 MiB make the size 3145805, so the file does not end on a full
        // block.
        contents.resize(3 * 1024 * 1024 + 77);
        for (size_t i = 0; i < contents.size(); ++i)
            contents[i] = char((i * 7 + i / 4093) % 256);
        folder.Write("data.bin", contents);
        ASSERT_TRUE(file.Open(CString((folder / "data.bin").c_str()), CFile::modeRead));
    }

    TempDir folder;
    std::string contents;
    CFile file;
};

TEST_F(SendFileTest, RangeArrivesByteExactThroughFullBuffers)
{
    // Small buffers, so that the range needs many turns and would-block answers.
    Connect("127.0.0.1", 16384);

    // Both ends lie off the block borders: 12345 is 57 bytes past 3 * 4096, and the range stops
    // 1000 bytes before the end of the file. Ignoring the offset or sending too much would show in
    // the comparison.
    const ULONGLONG from = 12345;
    const ULONGLONG to = contents.size() - 1000;
    ULONGLONG at = from;
    int blocked = 0;
    client.onSend = [&](Probe& p) {
        while (at < to) {
            const int n = p.SendFile(file, at, int(std::min<ULONGLONG>(to - at, 1 << 20)));
            if (n == SOCKET_ERROR) {
                EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
                ++blocked;
                return;
            }
            // Inside the file 0 must not come back, since it stands for the end of the file; the
            // loop would then never advance.
            ASSERT_GT(n, 0);
            at += ULONGLONG(n);
        }
    };
    server->onReceive = [](Probe& p) { p.Drain(); };
    client.onSend(client);
    ASSERT_TRUE(PumpUntil([&] { return server->received.size() >= to - from; }, std::chrono::seconds(20)));
    EXPECT_TRUE(server->received == contents.substr(from, to - from));
    EXPECT_GT(blocked, 0);
    // The copy leaves the file's own position alone.
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(SendFileTest, NothingIsSentFromTheEndOrBeyond)
{
    Connect();
    const ULONGLONG size = contents.size();
    // The offsets run from exactly the end up to the largest 64-bit value, where adding the length
    // would wrap round to a small number. All of them answer 0 and not an error.
    for (ULONGLONG offset : {size, size + 1, ULONGLONG(1) << 40, ~ULONGLONG(0)}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(client.SendFile(file, offset, 4096), 0);
    }
    // Up to the end and no further.
    EXPECT_EQ(client.SendFile(file, size - 10, 4096), 10);
    server->onReceive = [](Probe& p) { p.Drain(); };
    ASSERT_TRUE(PumpUntil([&] { return server->received.size() >= 10; }));
    EXPECT_EQ(server->received, contents.substr(size - 10));
}

TEST_F(SendFileTest, ClosedPeerGivesAnError)
{
    Connect();
    server->Close();
    // The first bytes may still be taken; the peer's reset shows on a later call.
    int error = 0;
    // The condition does the sending, so each check by PumpUntil is one more try. A full buffer is
    // not the outcome waited for, and the loop goes on until another error appears.
    ASSERT_TRUE(PumpUntil([&] {
        if (client.SendFile(file, 0, 65536) == SOCKET_ERROR && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)
            error = CAsyncSocket::GetLastError();
        return error != 0;
    }));
    EXPECT_EQ(error, WSAECONNRESET);
}

TEST_F(SendFileTest, CallsThatCannotWorkFailWithTheirNumbers)
{
    Connect();
    CFile unopened;
    CFile writeOnly;
    ASSERT_TRUE(writeOnly.Open(CString((folder / "out.bin").c_str()), CFile::modeCreate | CFile::modeWrite));
    // With three bytes in the file the requested range exists, so the failure comes from the open
    // mode and not from reaching the end.
    writeOnly.Write("abc", 3);
    CAsyncSocket unconnected;
    ASSERT_TRUE(unconnected.Create());
    struct Case {
        const char* what;
        CAsyncSocket& socket;
        const CFile& file;
        int error;
    };
    const Case cases[] = {
        {"a file never opened", client, unopened, WSAEBADF},
        {"a file open only for writing", client, writeOnly, WSAEBADF},
        {"a socket not connected", unconnected, file, WSAENOTCONN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.socket.SendFile(c.file, 0, 3), SOCKET_ERROR) << c.what;
        EXPECT_EQ(CAsyncSocket::GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(client.SendFile(file, 0, -1), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEFAULT);
}

// ReceiveToFile: a peer's bytes moved into an open file, checked against what was sent.
class ReceiveToFileTest : public AsyncSocketTest {
protected:
    void SetUp() override
    {
        AsyncSocketTest::SetUp();
        data.resize(3 * 1024 * 1024 + 77);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = char((i * 13 + i / 4099) % 256);
        Connect();
    }

    // The server sends all of bytes as the connection takes them, then ends its side.
    void Serve(const std::string& bytes)
    {
        // The hook keeps its own copy of the bytes and its position, so Serve can return while the
        // transfer goes on. ended keeps a later OnSend from shutting down again after that has
        // worked.
        server->onSend = [bytes, at = size_t(0), ended = false](Probe& p) mutable {
            while (at < bytes.size()) {
                const int n = p.Send(bytes.data() + at, int(std::min<size_t>(bytes.size() - at, 1 << 20)));
                if (n == SOCKET_ERROR) {
                    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
                    return;
                }
                at += size_t(n);
            }
            if (!ended)
                ended = p.ShutDown();
        };
        server->onSend(*server);
    }

    // Moves what arrives into file, chunk bytes a call and limit in all at most, until the limit
    // or the peer's end; the bytes moved.
    ULONGLONG Take(CFile& file, ULONGLONG limit, int chunk)
    {
        ULONGLONG moved = 0;
        bool end = false;
        // Bytes that arrived before this hook was set are not missed, because unread data is
        // reported again.
        client.onReceive = [&](Probe& p) {
            while (moved < limit && !end) {
                const int want = int(std::min<ULONGLONG>(limit - moved, ULONGLONG(chunk)));
                const int n = p.ReceiveToFile(file, want);
                if (n == SOCKET_ERROR) {
                    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
                    return;
                }
                EXPECT_LE(n, want);
                // want is at least 1 inside this loop, so 0 can only mean the peer's end.
                end = n == 0;
                moved += ULONGLONG(n);
            }
        };
        EXPECT_TRUE(PumpUntil([&] { return moved >= limit || end; }));
        // The hook refers to this function's locals and has to go before they do; a later
        // notification would otherwise write to them.
        client.onReceive = nullptr;
        return moved;
    }

    // Opens path for writing at its end, as a resumed receive does.
    void OpenAtEnd(CFile& file, const std::string& path, bool append)
    {
        // modeCreate alone would empty an existing file. With modeNoTruncate it keeps what it
        // holds, and the seek puts new bytes behind that.
        ASSERT_TRUE(file.Open(CString(path.c_str()), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate));
        file.SeekToEnd();
        // The system moves nothing into a file opened for appending: such a file is copied to.
        if (append)
            ASSERT_EQ(fcntl(file.m_hFile, F_SETFL, fcntl(file.m_hFile, F_GETFL) | O_APPEND), 0);
    }

    TempDir folder;
    std::string data;
};

TEST_F(ReceiveToFileTest, BytesArriveExactlyAfterWhatTheFileHeld)
{
    struct Case {
        const char* what;
        bool append;
        int chunk;
    };
    const Case cases[] = {
        {"whole blocks", false, 1 << 20},
        {"blocks smaller than the pipe, of odd size", false, 4097},
        {"a file the system cannot move into", true, 1 << 20},
        {"the same, in small blocks", true, 4097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old server end must be gone before the new connection, because the listener's hook
        // accepts only while server is empty.
        server.reset();
        client.Close();
        // Connect waits for this count to rise above 0; one left from the round before would
        // satisfy it without the new notification.
        client.sends = 0;
        Connect();
        const std::string name = std::string("got-") + std::to_string(&c - cases) + ".bin";
        folder.Write(name, "head");
        CFile file;
        OpenAtEnd(file, folder / name, c.append);
        Serve(data);
        EXPECT_EQ(Take(file, ~ULONGLONG(0), c.chunk), data.size());
        // The end stays the end.
        EXPECT_EQ(client.ReceiveToFile(file, 100), 0);
        // Unlike SendFile, which leaves the position alone, receiving moves it along: 4 bytes of
        // "head" and 3145805 of data put it at 3145809.
        EXPECT_EQ(file.GetPosition(), data.size() + 4);
        file.Close();
        EXPECT_TRUE(folder.Read(name) == "head" + data);
    }
}

// The last 5000 bytes are read by plain Receive afterwards, so ReceiveToFile must not take them
// off the connection and hold them back.
TEST_F(ReceiveToFileTest, NeverTakesMoreThanTheLimitAndLeavesTheRestToRead)
{
    const size_t limit = data.size() - 5000;
    CFile file;
    OpenAtEnd(file, folder / "got.bin", false);
    Serve(data);
    EXPECT_EQ(Take(file, limit, 1 << 20), limit);
    file.Close();
    EXPECT_TRUE(folder.Read("got.bin") == data.substr(0, limit));
    // What came beyond it is still on the connection, for whoever reads it.
    ASSERT_TRUE(PumpUntil([&] {
        client.Drain();
        return client.received.size() >= data.size() - limit;
    }));
    EXPECT_TRUE(client.received == data.substr(limit));
}

TEST_F(ReceiveToFileTest, APeerThatEndsEarlyGivesWhatItSentThenTheEnd)
{
    CFile file;
    OpenAtEnd(file, folder / "got.bin", false);
    Serve(data.substr(0, 70000));
    // The limit is far above what comes, so Take stops at the peer's end after 70000 bytes. Asking
    // again gives 0 once more.
    EXPECT_EQ(Take(file, data.size(), 1 << 20), 70000u);
    EXPECT_EQ(client.ReceiveToFile(file, 1 << 20), 0);
    file.Close();
    EXPECT_TRUE(folder.Read("got.bin") == data.substr(0, 70000));
}

// Nothing has been sent yet, so the answer has to be would-block. A 0 would read as the peer's
// end, as it does in Take.
TEST_F(ReceiveToFileTest, NothingThereYetWouldBlockAndLeavesTheFileAlone)
{
    CFile file;
    OpenAtEnd(file, folder / "got.bin", false);
    EXPECT_EQ(client.ReceiveToFile(file, 1 << 20), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    // The try re-armed the notification: the bytes that come are reported.
    server->Send("late", 4);
    ASSERT_TRUE(PumpUntil([&] { return client.receives > 0; }));
    EXPECT_EQ(client.ReceiveToFile(file, 1 << 20), 4);
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST_F(ReceiveToFileTest, AFileThatCannotBeWrittenTakesNothingOffTheConnection)
{
    folder.Write("old.bin", "old");
    CFile unopened, readOnly;
    ASSERT_TRUE(readOnly.Open(CString((folder / "old.bin").c_str()), CFile::modeRead));
    CFile writable;
    OpenAtEnd(writable, folder / "got.bin", false);
    CAsyncSocket unconnected;
    ASSERT_TRUE(unconnected.Create());
    struct Case {
        const char* what;
        CAsyncSocket& socket;
        CFile& file;
        int length;
        int error;
    };
    const Case cases[] = {
        {"a file never opened", client, unopened, 10, WSAEBADF},
        {"a file open only for reading", client, readOnly, 10, WSAEBADF},
        {"a socket not connected", unconnected, writable, 10, WSAENOTCONN},
        {"a negative length", client, writable, -1, WSAEFAULT},
    };
    server->Send("hello", 5);
    // The bytes must be waiting before the calls are tried; otherwise a call that took them off
    // the connection and then failed on the file would go unnoticed.
    ASSERT_TRUE(PumpUntil([&] { return client.receives > 0; }));
    for (const Case& c : cases) {
        EXPECT_EQ(c.socket.ReceiveToFile(c.file, c.length), SOCKET_ERROR) << c.what;
        EXPECT_EQ(CAsyncSocket::GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(folder.Read("old.bin"), "old");
    EXPECT_EQ(writable.GetLength(), 0u);
    // Every byte is still there.
    ASSERT_TRUE(PumpUntil([&] {
        client.Drain();
        return client.received.size() >= 5;
    }));
    EXPECT_EQ(client.received, "hello");
}

TEST_F(ReceiveToFileTest, AFullFileIsAnErrorOfTheFile)
{
    // Writes beyond 64 KiB fail as on a full disk.
    FileSizeLimit limit(65536);
    ASSERT_TRUE(limit.IsSet());
    CFile file;
    OpenAtEnd(file, folder / "got.bin", false);
    Serve(data);
    int error = 0;
    ULONGLONG moved = 0;
    client.onReceive = [&](Probe& p) {
        // Goes on while bytes move. Would-block and the peer's end just leave the hook; any other
        // error is kept for the condition below.
        for (;;) {
            const int n = p.ReceiveToFile(file, 1 << 20);
            if (n > 0) {
                moved += ULONGLONG(n);
                continue;
            }
            if (n == SOCKET_ERROR && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)
                error = CAsyncSocket::GetLastError();
            return;
        }
    };
    // The outcome is stored first, so that the limit is lifted and the hook with its references to
    // locals is removed before an assertion can leave the test.
    const bool failed = PumpUntil([&] { return error != 0; });
    limit.Lift();
    client.onReceive = nullptr;
    ASSERT_TRUE(failed);
    // Trouble with the file has its own number, so a caller can tell it from a broken connection.
    EXPECT_EQ(error, WSAEBADF);
    EXPECT_LE(moved, 65536u);
    // What the file holds is the start of what was sent.
    const std::string got = folder.Read("got.bin");
    EXPECT_LE(got.size(), 65536u);
    EXPECT_EQ(data.compare(0, got.size(), got), 0);
}

TEST_F(ReceiveToFileTest, AfterAFullFileWhatFollowsStillArrivesToTheEnd)
{
    // What the full file would not take is lost with it; the connection's later bytes still come
    // in order, all of them, once the file takes them again. Whether the system moves them or
    // they are copied.
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "copied" : "moved by the system");
        server.reset();
        client.Close();
        Connect();
        const std::string name = append ? "copied.bin" : "moved.bin";
        CFile file;
        OpenAtEnd(file, folder / name, append);
        Serve(data);
        // The file fills up after the first bytes, which also set the way the rest goes.
        std::optional<FileSizeLimit> limit;
        ULONGLONG first = 0;
        bool failed = false, end = false;
        client.onReceive = [&](Probe& p) {
            while (!end) {
                const int n = p.ReceiveToFile(file, 1 << 20);
                // The limit is set 4096 bytes beyond the first piece, so a start of 65536 bytes
                // would allow 69632. The file thus fails in the middle of a transfer that already
                // works.
                if (n > 0 && !first) {
                    first = ULONGLONG(n);
                    limit.emplace(rlim_t(first + 4096));
                    ASSERT_TRUE(limit->IsSet());
                }
                // One failure is expected and lifts the limit, after which the loop goes on at
                // once. A second one falls through to the check below and fails the test.
                if (n == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEBADF && !failed) {
                    failed = true;
                    limit.reset();
                    continue;
                }
                if (n == SOCKET_ERROR) {
                    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
                    return;
                }
                end = n == 0;
            }
        };
        const bool done = PumpUntil([&] { return end; });
        limit.reset();
        client.onReceive = nullptr;
        ASSERT_TRUE(failed);
        ASSERT_TRUE(done);
        file.Close();
        const std::string got = folder.Read(name);
        // The file must be long enough for its first piece and the last 60000 bytes not to
        // overlap. Between them bytes may be missing, so only the two ends are compared with what
        // was sent.
        ASSERT_GT(got.size(), first + 60000);
        EXPECT_EQ(data.compare(0, first, got, 0, first), 0);
        EXPECT_EQ(data.compare(data.size() - 60000, 60000, got, got.size() - 60000, 60000), 0) << "the end is missing";
    }
}
