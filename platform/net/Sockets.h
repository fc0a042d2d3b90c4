// The socket constants and conversions the client uses, without the system's socket headers.
// The values are Linux's own, so a platform file may also include the system headers,
// as long as it includes them before this one (their SOCK_STREAM is an enumerator).
#pragma once

#include "base/Types.h"
#include "net/SocketError.h"

#include <cstddef>
#include <cstdint>

typedef int SOCKET;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

// Notification kinds for Create and AsyncSelect.
enum : long {
    FD_READ = 0x01,
    FD_WRITE = 0x02,
    FD_OOB = 0x04,
    FD_ACCEPT = 0x08,
    FD_CONNECT = 0x10,
    FD_CLOSE = 0x20,
};

#ifndef SOCK_STREAM
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#endif

// Same tokens as the system's definitions, so either may come first.
#define SOL_SOCKET 1
#define SO_SNDBUF 7
#define SO_RCVBUF 8
#define FIONREAD 0x541B

// An int: nonzero turns lingering off, so that closing returns at once and
// unsent data still goes out.
inline constexpr int SO_DONTLINGER = ~13;

typedef uint32_t in_addr_t;
#define INADDR_ANY ((in_addr_t) 0x00000000)
#define INADDR_NONE ((in_addr_t) 0xffffffff)

struct sockaddr;
typedef struct sockaddr SOCKADDR;

// Byte order and dotted-address conversions are the C library's own.
extern "C" {
#ifndef htons
uint16_t htons(uint16_t value) noexcept;
uint16_t ntohs(uint16_t value) noexcept;
uint32_t htonl(uint32_t value) noexcept;
uint32_t ntohl(uint32_t value) noexcept;
#endif
// The address of dotted text in network order, INADDR_NONE when the text is none.
in_addr_t inet_addr(const char* dotted) noexcept;
int gethostname(char* name, size_t length) noexcept;
}

// Dotted text of an address in network order.
CString inet_ntoa(in_addr_t address);

// Sockets need no start-up here; kept for the client's start-up sequence.
inline BOOL AfxSocketInit(void* = nullptr) { return TRUE; }
