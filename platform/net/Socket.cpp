/*
 * Gives blocking calls on top of a non-blocking descriptor. Create opens it, Connect must succeed
 * before Send or Receive, and Close returns the object to its starting state. When the system says
 * a call would block, Wait polls until the descriptor is ready or the deadline has passed.
 * Failures leave a socket error in the thread's last-error value.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <climits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/Socket.h"

#include "net/NameLookup.h"

namespace {

BOOL Fail(int socketError)
{
    WSASetLastError(socketError);
    return FALSE;
}

int FailCount(int socketError)
{
    WSASetLastError(socketError);
    return SOCKET_ERROR;
}

}  // namespace

CSocket::~CSocket()
{
    Close();
}

BOOL CSocket::Create()
{
    if (m_hSocket != INVALID_SOCKET)
        return Fail(WSAEINVAL);
    // Non-blocking underneath, so that every wait goes through poll and its deadline.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Fail(SocketErrorFromErrno(errno));
    m_hSocket = fd;
    m_connected = false;
    return TRUE;
}

void CSocket::SetDeadline(DWORD milliseconds)
{
    // Kept as a point in time on the steady clock, so changes to the system time do not move it.
    // Close and Create leave it in place.
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    m_hasDeadline = true;
}

BOOL CSocket::Wait(short events)
{
    for (;;) {
        int timeout = -1;
        if (m_hasDeadline) {
            // Worked out anew on each pass, so an interrupted poll does not lengthen the wait.
            // Rounding up turns 0.4 ms into 1; rounding down would report a time-out too early.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return Fail(WSAETIMEDOUT);
            // A DWORD can hold 4294967295 ms, more than poll's int. The wait is then cut into
            // pieces, and the loop goes on after each.
            timeout = int(std::min<long long>(left.count(), INT_MAX));
        }
        pollfd watched{m_hSocket, events, 0};
        int ready = poll(&watched, 1, timeout);
        // Ready also covers an error or hang-up on the socket, which the caller's next system call
        // brings to light.
        if (ready > 0)
            return TRUE;
        if (ready < 0 && errno != EINTR)
            return Fail(SocketErrorFromErrno(errno));
    }
}

BOOL CSocket::Connect(LPCTSTR host, UINT port)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (m_connected)
        return Fail(WSAEISCONN);
    if (!host || !*host)
        return Fail(WSAEDESTADDRREQ);
    if (port == 0 || port > 65535)
        return Fail(WSAEADDRNOTAVAIL);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    // Dotted text is used directly; the resolver is asked for anything else, and on failure its
    // error is left for the caller.
    if (inet_pton(AF_INET, host, &sa.sin_addr) != 1) {
        HostEntry entry;
        if (!GetHostByName(host, entry))
            return FALSE;
        sa.sin_addr.s_addr = entry.addresses.front();
    }
    if (connect(m_hSocket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        // In both cases the connection attempt goes on in the background, so it is waited for and
        // not started again.
        if (errno != EINPROGRESS && errno != EINTR)
            return Fail(SocketErrorFromErrno(errno));
        if (!Wait(POLLOUT))
            return FALSE;
        // A socket becomes writable after a failed attempt too; SO_ERROR tells which it was.
        int pending = 0;
        socklen_t length = sizeof pending;
        getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &pending, &length);
        if (pending)
            return Fail(SocketErrorFromErrno(pending));
    }
    m_connected = true;
    return TRUE;
}

int CSocket::Send(const void* data, int length)
{
    if (m_hSocket == INVALID_SOCKET)
        return FailCount(WSAENOTSOCK);
    if (!m_connected)
        return FailCount(WSAENOTCONN);
    if (length < 0 || (!data && length > 0))
        return FailCount(WSAEFAULT);
    const char* bytes = static_cast<const char*>(data);
    int done = 0;
    while (done < length) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        ssize_t sent = send(m_hSocket, bytes + done, size_t(length - done), MSG_NOSIGNAL);
        if (sent > 0) {
            done += int(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return FailCount(SocketErrorFromErrno(errno));
        if (!Wait(POLLOUT))
            return SOCKET_ERROR;
    }
    return done;
}

int CSocket::Receive(void* buffer, int length)
{
    if (m_hSocket == INVALID_SOCKET)
        return FailCount(WSAENOTSOCK);
    if (!m_connected)
        return FailCount(WSAENOTCONN);
    if (length < 0 || (!buffer && length > 0))
        return FailCount(WSAEFAULT);
    // This 0 looks like a closed peer, so callers that test for the end must ask for at least one
    // byte.
    if (length == 0)
        return 0;
    for (;;) {
        ssize_t got = recv(m_hSocket, buffer, size_t(length), 0);
        if (got >= 0)
            return int(got);
        if (errno != EAGAIN && errno != EINTR)
            return FailCount(SocketErrorFromErrno(errno));
        if (!Wait(POLLIN))
            return SOCKET_ERROR;
    }
}

void CSocket::Close()
{
    if (m_hSocket != INVALID_SOCKET)
        close(m_hSocket);
    // Resetting the handle makes a second Close harmless, such as the destructor's after an
    // explicit one.
    m_hSocket = INVALID_SOCKET;
    m_connected = false;
}
