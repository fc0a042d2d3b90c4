// Host name look-up. Synchronous: each call blocks the calling thread until the
// resolver answers. Addresses are IPv4, as the client's protocols carry them.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "net/Sockets.h"

#include <vector>

struct HostEntry {
    CString name;                       // the official (canonical) name
    std::vector<in_addr_t> addresses;   // network order, the preferred first
};

// Looks up a host name (dotted text is taken as it is). FALSE with
// WSAGetLastError() WSAHOST_NOT_FOUND, WSANO_DATA or WSATRY_AGAIN when it fails.
BOOL GetHostByName(LPCTSTR name, HostEntry& host);

// Finds the name of an address (network order); the entry holds that address.
BOOL GetHostByAddr(in_addr_t address, HostEntry& host);
