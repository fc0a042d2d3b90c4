/*
 * Translates between host names and IPv4 addresses through the system resolver. Both look-ups
 * empty the entry first and report failure as a socket error in the thread's last-error value.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "net/NameLookup.h"

namespace {

// Names under "invalid" never exist (RFC 6761): no need to ask, or to wait for, the resolver.
bool IsReservedInvalid(const char* name)
{
    CString lower(name);
    // Trailing dots and case do not matter: "Host.INVALID." matches, while "notinvalid" does not,
    // as the dot before the word is required.
    lower.TrimRight('.');
    lower.MakeLower();
    return lower == "invalid" || (lower.GetLength() > 8 && lower.Right(8) == ".invalid");
}

}  // namespace

BOOL GetHostByName(LPCTSTR name, HostEntry& host)
{
    host = HostEntry();
    if (!name || !*name || IsReservedInvalid(name)) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return FALSE;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    // Cleared because errno is meaningful just for EAI_SYSTEM, and an old value must not be taken
    // for the cause.
    errno = 0;
    if (int r = getaddrinfo(name, nullptr, &hints, &found)) {
        WSASetLastError(SocketErrorFromResolver(r, errno));
        return FALSE;
    }
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_canonname && host.name.IsEmpty())
            host.name = a->ai_canonname;
        if (a->ai_family != AF_INET)
            continue;
        in_addr_t address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        // Repeats are skipped and the resolver's order is kept, so the first address stays the
        // preferred one.
        bool seen = false;
        for (in_addr_t known : host.addresses)
            seen = seen || known == address;
        if (!seen)
            host.addresses.push_back(address);
    }
    freeaddrinfo(found);
    if (host.name.IsEmpty())
        host.name = name;
    // Success therefore promises at least one address, which CSocket::Connect relies on when it
    // takes the front.
    if (host.addresses.empty()) {
        WSASetLastError(WSANO_DATA);
        return FALSE;
    }
    return TRUE;
}

BOOL GetHostByAddr(in_addr_t address, HostEntry& host)
{
    host = HostEntry();
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    char name[NI_MAXHOST];
    errno = 0;
    if (int r = getnameinfo(reinterpret_cast<const sockaddr*>(&sa), sizeof sa, name, sizeof name, nullptr, 0,
                            NI_NAMEREQD)) {
        WSASetLastError(SocketErrorFromResolver(r, errno));
        return FALSE;
    }
    host.name = name;
    host.addresses.push_back(address);
    return TRUE;
}

CString inet_ntoa(in_addr_t address)
{
    char text[INET_ADDRSTRLEN];
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}
