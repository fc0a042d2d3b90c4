// CSocket: a blocking IPv4 stream socket for worker threads. Unlike CAsyncSocket it needs no
// message loop and sends no notifications: each call returns when it is done. Every wait is
// bounded by the socket's deadline, so a peer that never answers cannot hold the thread.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "net/Sockets.h"

#include <chrono>

class CSocket {
public:
    CSocket() = default;
    ~CSocket();
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    BOOL Create();
    // Connecting, sending and receiving fail with WSAETIMEDOUT once this many milliseconds
    // have passed from now: the bound is for the whole exchange, however the peer trickles.
    // Until it is set, calls wait as long as the system lets them.
    void SetDeadline(DWORD milliseconds);
    // host is a name or dotted text.
    BOOL Connect(LPCTSTR host, UINT port);
    // Sends all of it: length, or SOCKET_ERROR.
    int Send(const void* data, int length);
    // Waits for data: the bytes read, 0 when the peer has closed its end, or SOCKET_ERROR.
    int Receive(void* buffer, int length);
    void Close();

    SOCKET m_hSocket = INVALID_SOCKET;

private:
    // Waits until the socket is ready for `events` (poll flags); FALSE with the error set.
    BOOL Wait(short events);

    bool m_connected = false;
    bool m_hasDeadline = false;
    std::chrono::steady_clock::time_point m_deadline;
};
