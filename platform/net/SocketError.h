// Socket error numbers as the client checks them, and their texts.
// Socket calls keep their error in the thread's last-error value, as the client
// reads it both through CAsyncSocket::GetLastError and ::GetLastError.
#pragma once

#include "base/String.h"
#include "base/Types.h"

enum : int {
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSAHOST_NOT_FOUND = 11001,
    WSATRY_AGAIN = 11002,
    WSANO_RECOVERY = 11003,
    WSANO_DATA = 11004,
};

int WSAGetLastError();
void WSASetLastError(int code);

// A readable text for a socket error number ("Socket error N." for one it does not know).
CString GetSocketErrorText(int code);

// For the platform's socket code: the socket error number for an errno value
// (EAGAIN and EINPROGRESS become WSAEWOULDBLOCK), and for a resolver (getaddrinfo) failure.
int SocketErrorFromErrno(int errnoValue);
int SocketErrorFromResolver(int resolverError, int errnoValue);
