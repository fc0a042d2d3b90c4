// CIdentListener: answers the ident queries (RFC 1413) that IRC servers send
// to port 113 of the client's machine. One at most, made when the server
// connection stands and deleted when it ends.
#pragma once

#include "base/String.h"
#include "net/AsyncSocket.h"

class CIdentListener : public CAsyncSocket {
public:
    static constexpr UINT Port = 113;

    // Listens on port 113 of the local address of the server connection and
    // becomes g_identListener. When the port cannot be had (it is taken, or
    // needs rights the user lacks) there is no listener; the next connection
    // tries again.
    static CIdentListener* Start(const CString& localAddress);
    ~CIdentListener() override;

    void OnAccept(int errorCode) override;

private:
    CIdentListener() = default;
};

// The listener, null while there is none.
extern CIdentListener* g_identListener;
