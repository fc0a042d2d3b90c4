// CIdentListener: answers the ident queries (RFC 1413) that IRC servers send
// to port 113 of the client's machine. One at most, made when the server
// connection stands and deleted when it ends.
#pragma once

#include "base/String.h"
#include "core/AcceptBackoff.h"
#include "net/AsyncSocket.h"

class CIdentListener : public CAsyncSocket {
public:
    static constexpr UINT Port = 113;
    // Servers ask one query per connection; more open at once are refused.
    static constexpr int MaxConnections = 5;

    // Listens on port 113 of the local address of the server connection and
    // becomes g_identListener. When the port cannot be had (it is taken, or
    // needs rights the user lacks) there is no listener; the next connection
    // tries again.
    static CIdentListener* Start(const CString& localAddress);
    CIdentListener() = default;
    ~CIdentListener() override;

    void OnAccept(int errorCode) override;

private:
    AcceptBackoff m_backoff{*this};
};

// The listener, null while there is none.
extern CIdentListener* g_identListener;
