// What outside connections can do to the client's listeners (ident and inter-client): an accept
// that fails for want of descriptors pauses the listener instead of spinning the loop, and
// connections beyond the cap are closed at once.
// The system's socket headers come before the platform's own constants.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetworkTestBed.h"

#include "core/IdentListener.h"
#include "core/IdentSocket.h"
#include "core/InterClientListener.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One of the client's listeners, counting its accept calls and those that gave a connection.
template <class Listener>
class Counting : public Listener {
public:
    BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* addressLength = nullptr) override
    {
        ++calls;
        if (failNext > 0) {
            --failNext;
            WSASetLastError(WSAEMFILE);
            return FALSE;
        }
        const BOOL accepted = Listener::Accept(connected, address, addressLength);
        if (accepted)
            ++served;
        return accepted;
    }
    int calls = 0;
    int served = 0;
    int failNext = 0;  // accepts that fail as without a free descriptor, before trying
};

struct IdentSide {
    using Listener = Counting<CIdentListener>;
    static constexpr int Cap = CIdentListener::MaxConnections;
    static UINT Listen(Listener& listener)
    {
        EXPECT_TRUE(listener.Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.1"));
        EXPECT_TRUE(listener.CAsyncSocket::Listen());
        CString address;
        UINT port = 0;
        listener.GetSockName(address, port);
        return port;
    }
    static int Open(const Listener&) { return CIdentSocket::GetOpenCount(); }
};

struct InterClientSide {
    using Listener = Counting<CInterClientListener>;
    static constexpr int Cap = CInterClientListener::MaxConnections;
    static UINT Listen(Listener& listener)
    {
        EXPECT_TRUE(listener.Listen("127.0.0.1"));
        return listener.GetPort();
    }
    static int Open(const Listener& listener) { return listener.GetOpenCount(); }
};

// A peer's end, connected at once (the system completes it before any accept); from 127.0.0.n,
// so that the inter-client flood guard, which refuses a second connection from one address,
// stays out of the way.
int ConnectFrom(int n, UINT port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK + uint32_t(n - 1));
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(uint16_t(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote), 0);
    return fd;
}

// The client closed its end of the connection.
bool ClosedByClient(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    char byte;
    return poll(&entry, 1, 0) == 1 && recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

// While it lives, the process has no free descriptor: the limit is lowered to the highest one
// open and every free one below it is taken.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        m_taken.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
        int highest = 0;
        if (DIR* dir = opendir("/proc/self/fd")) {
            while (const dirent* entry = readdir(dir)) highest = std::max(highest, std::atoi(entry->d_name));
            closedir(dir);
        }
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(highest + 1);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = dup(m_taken.front())) >= 0;) m_taken.push_back(fd);
    }
    ~NoFreeDescriptors()
    {
        for (int fd : m_taken) close(fd);
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }

private:
    rlimit m_saved{};
    std::vector<int> m_taken;
};

// Turns the message loop a fixed number of times: each turn looks at every watched descriptor
// once and dispatches one message.
void TurnLoop(int turns)
{
    MSG msg;
    for (int i = 0; i < turns; ++i) {
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
        GetMessage(&msg, nullptr, 0, 0);
        DispatchMessage(&msg);
    }
}

template <class Side>
class ListenerLimitsTest : public NetworkTestBed {
protected:
    ListenerLimitsTest() { g_state.userName = "kuser"; }
    ~ListenerLimitsTest() override
    {
        for (int fd : m_peers) close(fd);
        // Every connection sees its peer go and ends.
        PumpUntil([&] { return Side::Open(listener) == 0; });
        g_state.userName.Empty();
    }

    int Connect(int n)
    {
        m_peers.push_back(ConnectFrom(n, port));
        return m_peers.back();
    }

    typename Side::Listener listener;
    UINT port = Side::Listen(listener);
    std::vector<int> m_peers;
};

using Sides = ::testing::Types<IdentSide, InterClientSide>;
TYPED_TEST_SUITE(ListenerLimitsTest, Sides);

TYPED_TEST(ListenerLimitsTest, AnAcceptWithoutAFreeDescriptorPausesTheListener)
{
    // The undefined-behaviour checker needs descriptors to check a type it meets for the first
    // time: the same failure and pause first, while there are some, show it every type on the way.
    {
        typename TypeParam::Listener other;
        other.failNext = 1;
        const int fd = ConnectFrom(2, TypeParam::Listen(other));
        ASSERT_TRUE(PumpUntil([&] { return other.served == 1; }));
        EXPECT_EQ(other.calls, 2);
        close(fd);
        ASSERT_TRUE(PumpUntil([&] { return TypeParam::Open(other) == 0; }));
    }
    this->Connect(1);
    {
        NoFreeDescriptors none;
        TurnLoop(1000);
        // Re-armed at once, the listener would be called on every turn.
        EXPECT_GE(this->listener.calls, 1);
        EXPECT_LE(this->listener.calls, 5);
        EXPECT_EQ(this->listener.served, 0);
        // The pause ends and the listener tries again.
        const int before = this->listener.calls;
        EXPECT_TRUE(PumpUntil([&] { return this->listener.calls > before; }));
        EXPECT_EQ(this->listener.served, 0);
    }
    // With descriptors to spare the waiting connection is taken.
    EXPECT_TRUE(PumpUntil([&] { return this->listener.served == 1; }));
    EXPECT_EQ(TypeParam::Open(this->listener), 1);
}

TYPED_TEST(ListenerLimitsTest, ConnectionsBeyondTheCapAreClosedAtOnce)
{
    constexpr int Cap = TypeParam::Cap;
    std::vector<int> peers;
    // One at a time: the listen queue holds only a few.
    for (int n = 1; n <= Cap + 2; ++n) {
        peers.push_back(this->Connect(n));
        ASSERT_TRUE(PumpUntil([&] { return this->listener.served == n; }));
    }
    EXPECT_EQ(TypeParam::Open(this->listener), Cap);
    for (int i = 0; i < Cap; ++i) EXPECT_FALSE(ClosedByClient(peers[std::size_t(i)])) << i;
    ASSERT_TRUE(PumpUntil([&] { return ClosedByClient(peers[Cap]) && ClosedByClient(peers[Cap + 1]); }));
    // Refused for being too many, not for anything the peer did.
    EXPECT_FALSE(this->HasNote("Ignoring PlumConnect"));

    // One goes: there is room for the next.
    close(peers[0]);
    this->m_peers.erase(this->m_peers.begin());
    ASSERT_TRUE(PumpUntil([&] { return TypeParam::Open(this->listener) == Cap - 1; }));
    const int next = this->Connect(Cap + 3);
    ASSERT_TRUE(PumpUntil([&] { return this->listener.served == Cap + 3; }));
    EXPECT_EQ(TypeParam::Open(this->listener), Cap);
    EXPECT_FALSE(ClosedByClient(next));
}

}  // namespace
