#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <csignal>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/AsyncSocket.h"

#include "net/NameLookup.h"
#include "ui/FdWatch.h"

static_assert(SO_DONTLINGER != SO_LINGER && SO_DONTLINGER < 0, "SO_DONTLINGER must not name a system option");

namespace {

int LastErrno()
{
    return SocketErrorFromErrno(errno);
}

// host: dotted text or a name; null or empty is any address.
int ResolveIPv4(LPCTSTR host, UINT port, sockaddr_in& sa)
{
    sa = sockaddr_in{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    if (!host || !*host) {
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        return 0;
    }
    if (inet_pton(AF_INET, host, &sa.sin_addr) == 1)
        return 0;
    HostEntry entry;
    if (!GetHostByName(host, entry))
        return WSAGetLastError();
    sa.sin_addr.s_addr = entry.addresses.front();
    return 0;
}

BOOL AddressText(const sockaddr_storage& sa, CString& address, UINT& port)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (sa.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(sa);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (sa.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(sa);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    } else {
        WSASetLastError(WSAEAFNOSUPPORT);
        return FALSE;
    }
    address = text;
    return TRUE;
}

// One end's address, through getsockname or getpeername.
BOOL EndName(int (*get)(int, sockaddr*, socklen_t*), SOCKET socket, CString& address, UINT& port)
{
    sockaddr_storage sa{};
    socklen_t length = sizeof sa;
    if (get(socket, reinterpret_cast<sockaddr*>(&sa), &length) != 0) {
        WSASetLastError(LastErrno());
        return FALSE;
    }
    return AddressText(sa, address, port);
}

// The errno value of a failure the socket holds, 0 when there is none.
int PendingErrno(SOCKET socket)
{
    int pending = 0;
    socklen_t length = sizeof pending;
    getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length);
    return pending;
}

// Failures that a connection attempt reports through OnConnect rather than at once.
bool IsConnectOutcome(int e)
{
    return e == ECONNREFUSED || e == ETIMEDOUT || e == ENETUNREACH || e == EHOSTUNREACH || e == ECONNRESET;
}

// sendfile on a connection the peer has gone from: unlike send there is no MSG_NOSIGNAL, so
// SIGPIPE is held back for the call and a signal it raised is taken before letting go, lest it
// end the program.
ssize_t SendFileQuietly(int socket, int file, off_t& from, size_t length)
{
    sigset_t pipe, previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    ssize_t sent = sendfile(socket, file, &from, length);
    const int e = errno;
    if (sent < 0 && e == EPIPE && !alreadyPending) {
        const timespec now{};
        while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = e;
    return sent;
}

// ReceiveToFile's pipe holds this much, so that a block goes through in one pair of calls rather
// than 16 pages at a time; the system may grant less.
constexpr int kPipeBytes = 1024 * 1024;
// Where the bytes are copied instead, they pass through a buffer of this size.
constexpr int kCopyBytes = 256 * 1024;

// Writes all count bytes to the file; false with errno when it would not take them.
bool WriteAll(int file, const char* data, size_t count)
{
    while (count > 0) {
        const ssize_t n = write(file, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        count -= size_t(n);
    }
    return true;
}

// The buffer bytes are copied through where the system cannot move them, made the first time.
char* CopyBuffer(std::unique_ptr<char[]>& buffer)
{
    if (!buffer)
        buffer.reset(new char[kCopyBytes]);
    return buffer.get();
}

// Empties count bytes from the pipe into the file, by the system where it can, else through
// memory (noSplice is then set for the calls to come); false with errno when the file would not
// take them.
bool PipeToFile(int pipe, int file, size_t count, bool& noSplice, std::unique_ptr<char[]>& buffer)
{
    while (count > 0 && !noSplice) {
        const ssize_t n = splice(pipe, nullptr, file, nullptr, count, SPLICE_F_MOVE);
        if (n < 0 && errno == EINTR)
            continue;
        // A file opened for appending, or one whose system has no way in from a pipe.
        if (n < 0 && errno == EINVAL) {
            noSplice = true;
            break;
        }
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        count -= size_t(n);
    }
    while (count > 0) {
        const ssize_t n = read(pipe, CopyBuffer(buffer), std::min<size_t>(count, kCopyBytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !WriteAll(file, buffer.get(), size_t(n)))
            return false;
        count -= size_t(n);
    }
    return true;
}

}  // namespace

CAsyncSocket::CAsyncSocket() : m_life(std::make_shared<Life>(Life{this})) {}

CAsyncSocket::~CAsyncSocket()
{
    CAsyncSocket::Close();
    m_life->socket = nullptr;
}

BOOL CAsyncSocket::Fail(int socketError)
{
    WSASetLastError(socketError);
    return FALSE;
}

int CAsyncSocket::FailCount(int socketError)
{
    WSASetLastError(socketError);
    return SOCKET_ERROR;
}

int CAsyncSocket::GetLastError()
{
    return WSAGetLastError();
}

BOOL CAsyncSocket::Create(UINT port, int type, long events, LPCTSTR address)
{
    if (m_hSocket != INVALID_SOCKET)
        return Fail(WSAEINVAL);
    if (type != SOCK_STREAM)
        return Fail(WSAESOCKTNOSUPPORT);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Fail(LastErrno());
    Adopt(fd, State::created, events);
    if (!Bind(port, address)) {
        int error = WSAGetLastError();
        CAsyncSocket::Close();
        return Fail(error);
    }
    return TRUE;
}

BOOL CAsyncSocket::Bind(UINT port, LPCTSTR address)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (port > 65535)
        return Fail(WSAEINVAL);
    sockaddr_in sa;
    if (int error = ResolveIPv4(address, port, sa))
        return Fail(error);
    if (bind(m_hSocket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
        return Fail(LastErrno());
    return TRUE;
}

BOOL CAsyncSocket::Connect(LPCTSTR host, UINT port)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    switch (m_state) {
    case State::connecting: return Fail(WSAEALREADY);
    case State::connected: return Fail(WSAEISCONN);
    case State::listening: return Fail(WSAEINVAL);
    default: break;
    }
    if (!host || !*host)
        return Fail(WSAEDESTADDRREQ);
    if (port == 0 || port > 65535)
        return Fail(WSAEADDRNOTAVAIL);
    sockaddr_in sa;
    if (int error = ResolveIPv4(host, port, sa))
        return Fail(error);

    int e = 0;
    if (connect(m_hSocket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
        e = errno;
    if (e && e != EINPROGRESS && e != EINTR && !IsConnectOutcome(e))
        return Fail(SocketErrorFromErrno(e));
    // Every outcome, even an immediate one, reaches OnConnect from the loop.
    m_state = State::connecting;
    m_connectError = IsConnectOutcome(e) ? SocketErrorFromErrno(e) : 0;
    UpdateWatch();
    if (!e)
        return TRUE;
    return Fail(WSAEWOULDBLOCK);
}

BOOL CAsyncSocket::Listen(int backlog)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (m_state == State::connecting || m_state == State::connected)
        return Fail(WSAEISCONN);
    if (listen(m_hSocket, backlog) != 0)
        return Fail(LastErrno());
    m_state = State::listening;
    m_acceptArmed = true;
    UpdateWatch();
    return TRUE;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* addressLength)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (m_state != State::listening || connected.m_hSocket != INVALID_SOCKET || &connected == this)
        return Fail(WSAEINVAL);
    if (address && (!addressLength || *addressLength < 0))
        return Fail(WSAEFAULT);
    // Accepting re-enables OnAccept for the connections still waiting.
    if (!m_acceptArmed) {
        m_acceptArmed = true;
        UpdateWatch();
    }
    socklen_t length = address ? socklen_t(*addressLength) : 0;
    int fd = accept4(m_hSocket, address, address ? &length : nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return Fail(LastErrno());
    if (address)
        *addressLength = int(length);
    connected.Adopt(fd, State::connected, m_events);
    return TRUE;
}

int CAsyncSocket::Send(const void* data, int length, int flags)
{
    if (const int error = SendError())
        return FailCount(error);
    if (length < 0 || (!data && length > 0))
        return FailCount(WSAEFAULT);
    if (length == 0)
        return 0;
    ssize_t sent = send(m_hSocket, data, size_t(length), MSG_NOSIGNAL | (flags & MSG_OOB));
    if (sent < 0 && errno != EAGAIN)
        return FailCount(LastErrno());
    return Sent(sent, length);
}

int CAsyncSocket::SendFile(const CFile& file, ULONGLONG offset, int length)
{
    if (const int error = SendError())
        return FailCount(error);
    if (length < 0)
        return FailCount(WSAEFAULT);
    if (file.m_hFile == CFile::hFileNull)
        return FailCount(WSAEBADF);
    // No file reaches so far: there is nothing there to send.
    if (length == 0 || offset > ULONGLONG(std::numeric_limits<off_t>::max()))
        return 0;
    off_t from = off_t(offset);
    ssize_t sent = SendFileQuietly(m_hSocket, file.m_hFile, from, size_t(length));
    if (sent < 0 && errno != EAGAIN) {
        // The socket is known good, so these are the file's: not open for reading, or unreadable.
        if (errno == EBADF || errno == EIO)
            return FailCount(WSAEBADF);
        return FailCount(LastErrno());
    }
    return Sent(sent, length);
}

int CAsyncSocket::SendError() const
{
    if (m_hSocket == INVALID_SOCKET)
        return WSAENOTSOCK;
    if (m_state != State::connected)
        return WSAENOTCONN;
    if (m_shutSends)
        return WSAESHUTDOWN;
    return 0;
}

int CAsyncSocket::Sent(long long sent, int length)
{
    if (sent < length) {
        // The rest waits for room (or a file ended): OnSend tells when there is some.
        m_writeArmed = true;
        UpdateWatch();
    }
    if (sent < 0)
        return FailCount(WSAEWOULDBLOCK);
    return int(sent);
}

int CAsyncSocket::Receive(void* buffer, int length, int flags)
{
    if (m_hSocket == INVALID_SOCKET)
        return FailCount(WSAENOTSOCK);
    if (m_state != State::connected)
        return FailCount(WSAENOTCONN);
    if (length < 0 || (!buffer && length > 0))
        return FailCount(WSAEFAULT);
    ssize_t got = recv(m_hSocket, buffer, size_t(length), MSG_DONTWAIT | (flags & (MSG_OOB | MSG_PEEK)));
    int e = errno;
    // Reading re-enables OnReceive (and lets OnClose come once all is read).
    if (!m_readArmed && !m_closed) {
        m_readArmed = true;
        UpdateWatch();
    }
    if (got < 0)
        return FailCount(SocketErrorFromErrno(e));
    return int(got);
}

BOOL CAsyncSocket::UnpaceWithinHost()
{
    if (m_hSocket == INVALID_SOCKET || m_state != State::connected)
        return FALSE;
    sockaddr_in own{}, peer{};
    socklen_t ownLength = sizeof own, peerLength = sizeof peer;
    if (getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 ||
        getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 || own.sin_family != AF_INET ||
        peer.sin_family != AF_INET)
        return FALSE;
    // The loopback network, or an address of this host talking to itself.
    const bool withinHost = (ntohl(peer.sin_addr.s_addr) >> 24) == 127 || peer.sin_addr.s_addr == own.sin_addr.s_addr;
    if (!withinHost)
        return FALSE;
    // The classic control, always there and open to every program, never paces.
    static const char kUnpaced[] = "reno";
    return setsockopt(m_hSocket, IPPROTO_TCP, TCP_CONGESTION, kUnpaced, socklen_t(sizeof kUnpaced - 1)) == 0;
}

int CAsyncSocket::ReceiveToFile(CFile& file, int maxBytes)
{
    if (m_hSocket == INVALID_SOCKET)
        return FailCount(WSAENOTSOCK);
    if (m_state != State::connected)
        return FailCount(WSAENOTCONN);
    if (maxBytes < 0)
        return FailCount(WSAEFAULT);
    // A file that cannot be written takes nothing off the connection: nothing is lost.
    const int mode = file.m_hFile == CFile::hFileNull ? -1 : fcntl(file.m_hFile, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY)
        return FailCount(WSAEBADF);
    // Reading re-enables OnReceive (and lets OnClose come once all is read).
    if (!m_readArmed && !m_closed) {
        m_readArmed = true;
        UpdateWatch();
    }
    if (maxBytes == 0)
        return 0;
    if (const int pending = m_receiveError) {
        m_receiveError = 0;
        return FailCount(pending);
    }
    int error = 0;
    const long long moved = m_noSplice ? CopyToFile(file.m_hFile, maxBytes, error)
                                       : SpliceToFile(file.m_hFile, maxBytes, error);
    if (moved < 0 || (moved == 0 && error))
        return FailCount(error);
    // The bytes that came before a failure count now; the failure is told by the next call.
    if (moved > 0 && error && error != WSAEWOULDBLOCK)
        m_receiveError = error;
    return int(moved);
}

// Both ways return the bytes written (0 with error 0: the peer's end), or -1 with error set when
// the file would not take them; error is also set when the connection stopped them early.
long long CAsyncSocket::SpliceToFile(int file, int maxBytes, int& error)
{
    if (m_pipe[0] < 0) {
        if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            m_pipe[0] = m_pipe[1] = -1;
            m_noSplice = true;
            return CopyToFile(file, maxBytes, error);
        }
        fcntl(m_pipe[1], F_SETPIPE_SZ, kPipeBytes);
        m_pipeSize = fcntl(m_pipe[1], F_GETPIPE_SZ);
        if (m_pipeSize <= 0)
            m_pipeSize = 65536;
    }
    long long moved = 0;
    while (moved < maxBytes && !m_noSplice) {
        const size_t want = size_t(std::min<long long>(m_pipeSize, maxBytes - moved));
        const ssize_t in = splice(m_hSocket, nullptr, m_pipe[1], nullptr, want, SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
        if (in < 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            // The connection's side has no way into a pipe: its bytes are copied.
            if (e == EINVAL) {
                m_noSplice = true;
                break;
            }
            error = SocketErrorFromErrno(e);
            return moved;
        }
        if (in == 0)
            return moved;
        // The pipe is emptied before anything else happens: it holds nothing between calls.
        if (!PipeToFile(m_pipe[0], file, size_t(in), m_noSplice, m_copyBuffer)) {
            ClosePipe();
            error = WSAEBADF;
            return -1;
        }
        moved += in;
        // The connection has no more now.
        if (size_t(in) < want)
            return moved;
    }
    if (moved < maxBytes && m_noSplice) {
        const long long more = CopyToFile(file, int(maxBytes - moved), error);
        return more < 0 ? more : moved + more;
    }
    return moved;
}

long long CAsyncSocket::CopyToFile(int file, int maxBytes, int& error)
{
    char* const buffer = CopyBuffer(m_copyBuffer);
    long long moved = 0;
    while (moved < maxBytes) {
        const size_t want = size_t(std::min<long long>(kCopyBytes, maxBytes - moved));
        const ssize_t got = recv(m_hSocket, buffer, want, MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = SocketErrorFromErrno(errno);
            return moved;
        }
        if (got == 0)
            return moved;
        if (!WriteAll(file, buffer, size_t(got))) {
            error = WSAEBADF;
            return -1;
        }
        moved += got;
        if (size_t(got) < want)
            return moved;
    }
    return moved;
}

void CAsyncSocket::ClosePipe()
{
    for (int& end : m_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    m_pipeSize = 0;
}

void CAsyncSocket::Close()
{
    ClosePipe();
    m_noSplice = false;
    m_receiveError = 0;
    if (m_watch)
        UnwatchFd(m_watch);
    if (m_hSocket != INVALID_SOCKET)
        ::close(m_hSocket);
    m_hSocket = INVALID_SOCKET;
    m_watch = 0;
    m_watched = 0;
    m_state = State::none;
    m_readArmed = m_writeArmed = m_acceptArmed = m_closed = m_shutSends = false;
    m_connectError = 0;
    ++m_generation;
}

BOOL CAsyncSocket::ShutDown(int how)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    int mode = how == receives ? SHUT_RD : how == sends ? SHUT_WR : how == both ? SHUT_RDWR : -1;
    if (mode < 0)
        return Fail(WSAEINVAL);
    if (shutdown(m_hSocket, mode) != 0)
        return Fail(LastErrno());
    if (how != receives)
        m_shutSends = true;
    return TRUE;
}

BOOL CAsyncSocket::AsyncSelect(long events)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    m_events = events;
    m_acceptArmed = m_state == State::listening;
    if (m_state == State::connected) {
        m_readArmed = !m_closed;
        m_writeArmed = true;
    }
    UpdateWatch();
    return TRUE;
}

BOOL CAsyncSocket::GetSockName(CString& address, UINT& port)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    return EndName(getsockname, m_hSocket, address, port);
}

BOOL CAsyncSocket::GetPeerName(CString& address, UINT& port)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    return EndName(getpeername, m_hSocket, address, port);
}

BOOL CAsyncSocket::Attach(SOCKET socket, long events)
{
    if (m_hSocket != INVALID_SOCKET)
        return Fail(WSAEINVAL);
    int type = 0;
    socklen_t length = sizeof type;
    if (socket < 0 || getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &length) != 0)
        return Fail(WSAENOTSOCK);
    if (type != SOCK_STREAM)
        return Fail(WSAESOCKTNOSUPPORT);
    int flags = fcntl(socket, F_GETFL);
    if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        return Fail(LastErrno());
    int listening = 0;
    length = sizeof listening;
    getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length);
    sockaddr_storage peer{};
    length = sizeof peer;
    State state = listening ? State::listening
                : getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0 ? State::connected
                : State::created;
    Adopt(socket, state, events);
    return TRUE;
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET socket = m_hSocket;
    m_hSocket = INVALID_SOCKET;
    CAsyncSocket::Close();
    return socket;
}

BOOL CAsyncSocket::SetSockOpt(int option, const void* value, int length, int level)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (!value || length < 0)
        return Fail(WSAEFAULT);
    if (level == SOL_SOCKET && option == SO_DONTLINGER) {
        int dontLinger = 0;
        if (length < int(sizeof dontLinger))
            return Fail(WSAEFAULT);
        std::memcpy(&dontLinger, value, sizeof dontLinger);
        linger l{};
        socklen_t size = sizeof l;
        getsockopt(m_hSocket, SOL_SOCKET, SO_LINGER, &l, &size);
        l.l_onoff = dontLinger ? 0 : 1;
        if (setsockopt(m_hSocket, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0)
            return Fail(LastErrno());
        return TRUE;
    }
    if (setsockopt(m_hSocket, level, option, value, socklen_t(length)) != 0)
        return Fail(LastErrno());
    return TRUE;
}

BOOL CAsyncSocket::GetSockOpt(int option, void* value, int* length, int level)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (!value || !length || *length < 0)
        return Fail(WSAEFAULT);
    if (level == SOL_SOCKET && option == SO_DONTLINGER) {
        if (*length < int(sizeof(int)))
            return Fail(WSAEFAULT);
        linger l{};
        socklen_t size = sizeof l;
        if (getsockopt(m_hSocket, SOL_SOCKET, SO_LINGER, &l, &size) != 0)
            return Fail(LastErrno());
        int dontLinger = l.l_onoff ? 0 : 1;
        std::memcpy(value, &dontLinger, sizeof dontLinger);
        *length = sizeof dontLinger;
        return TRUE;
    }
    socklen_t size = socklen_t(*length);
    if (getsockopt(m_hSocket, level, option, value, &size) != 0)
        return Fail(LastErrno());
    *length = int(size);
    return TRUE;
}

BOOL CAsyncSocket::IOCtl(long command, DWORD* argument)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (command != FIONREAD || !argument)
        return Fail(argument ? WSAEINVAL : WSAEFAULT);
    int available = 0;
    if (m_state == State::listening)
        return Fail(WSAEINVAL);
    if (ioctl(m_hSocket, FIONREAD, &available) != 0)
        return Fail(LastErrno());
    *argument = DWORD(available);
    return TRUE;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

void CAsyncSocket::Adopt(SOCKET socket, State state, long events)
{
    m_hSocket = socket;
    m_state = state;
    m_events = events;
    m_readArmed = m_writeArmed = state == State::connected;
    m_acceptArmed = state == State::listening;
    m_closed = m_shutSends = false;
    m_connectError = 0;
    ++m_generation;
    UpdateWatch();
}

// Whether a handler deleted, closed or replaced the socket it was called for.
bool CAsyncSocket::Gone(const std::shared_ptr<Life>& life, unsigned generation)
{
    return !life->socket || life->socket->m_generation != generation;
}

// Only what can be reported is watched, so that a condition that persists
// (a hang-up, unread data during a handler) never makes the loop spin.
void CAsyncSocket::UpdateWatch()
{
    unsigned mask = 0;
    if (m_hSocket != INVALID_SOCKET) {
        switch (m_state) {
        case State::connecting:
            mask = FdWrite;
            break;
        case State::listening:
            if (m_acceptArmed && (m_events & FD_ACCEPT))
                mask = FdRead;
            break;
        case State::connected:
            if (m_readArmed && !m_closed && (m_events & (FD_READ | FD_CLOSE)))
                mask |= FdRead;
            if (m_writeArmed && (m_events & FD_WRITE))
                mask |= FdWrite;
            break;
        default:
            break;
        }
    }
    if (mask == m_watched)
        return;
    if (!m_watch) {
        m_watch = WatchFd(m_hSocket, mask, [life = m_life](unsigned ready) {
            std::shared_ptr<Life> keep = life;
            if (keep->socket)
                keep->socket->Ready(ready);
        });
    } else {
        ChangeFdWatch(m_watch, mask);
    }
    m_watched = mask;
}

void CAsyncSocket::Ready(unsigned ready)
{
    std::shared_ptr<Life> life = m_life;
    unsigned generation = m_generation;
    switch (m_state) {
    case State::connecting: {
        int error = m_connectError;
        if (!error) {
            error = SocketErrorFromErrno(PendingErrno(m_hSocket));
        }
        if (!error) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            if (getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
                if (!(ready & (FdError | FdHangup)))
                    return;  // not decided yet
                error = WSAECONNREFUSED;
            }
        }
        m_connectError = 0;
        if (error) {
            m_state = State::created;
        } else {
            m_state = State::connected;
            m_readArmed = m_writeArmed = true;
        }
        UpdateWatch();
        if (m_events & FD_CONNECT)
            OnConnect(error);
        return;
    }
    case State::listening:
        if (!m_acceptArmed || !(m_events & FD_ACCEPT))
            return;
        m_acceptArmed = false;
        UpdateWatch();
        OnAccept(0);
        if (Gone(life, generation))
            return;
        m_acceptArmed = true;
        UpdateWatch();
        return;
    case State::connected:
        if ((ready & (FdRead | FdError | FdHangup)) && m_readArmed && !m_closed) {
            ReadyToRead(ready);
            if (Gone(life, generation))
                return;
        }
        if ((ready & (FdWrite | FdError | FdHangup)) && m_writeArmed && (m_events & FD_WRITE)) {
            m_writeArmed = false;
            UpdateWatch();
            OnSend(0);
        }
        return;
    default:
        return;
    }
}

void CAsyncSocket::ReadyToRead(unsigned ready)
{
    std::shared_ptr<Life> life = m_life;
    unsigned generation = m_generation;
    char byte;
    ssize_t got = recv(m_hSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    int error = 0;
    if (got > 0) {
        // One notification at a time: the next waits for a Receive or for the handler's return.
        m_readArmed = false;
        UpdateWatch();
        if (!(m_events & FD_READ))
            return;
        OnReceive(0);
        if (Gone(life, generation))
            return;
        if (!m_readArmed && !m_closed) {
            m_readArmed = true;
            UpdateWatch();
        }
        return;
    }
    if (got < 0) {
        if (errno != EAGAIN && errno != EINTR) {
            error = LastErrno();
        } else {
            if (!(ready & (FdError | FdHangup)))
                return;
            const int pending = PendingErrno(m_hSocket);
            error = pending ? SocketErrorFromErrno(pending) : WSAECONNRESET;
        }
    }
    // The peer's end: every byte has been read.
    m_closed = true;
    if (error)
        m_writeArmed = false;
    UpdateWatch();
    if (m_events & FD_CLOSE)
        OnClose(error);
}
