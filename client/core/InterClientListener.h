// CInterClientListener: where other clients of this kind connect to send one
// frame of the inter-client protocol (a DCC chat offer or "Your Info" text).
// It listens on the local address of the server connection, on a port the
// system chooses, which the USER line announces. Peers that misbehave, or
// connect again within 3 s, are refused until the listener goes.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "core/AcceptBackoff.h"
#include "net/AsyncSocket.h"
#include "net/Sockets.h"

#include <set>
#include <vector>

class CInterClientSocket;

class CInterClientListener : public CAsyncSocket {
public:
    static constexpr ULONGLONG FloodMilliseconds = 3000;
    // A connection that has not sent its frame within this time is closed.
    static constexpr UINT IdleMilliseconds = 30000;
    // Each connection carries one frame; more open at once are refused.
    static constexpr int MaxConnections = 10;

    CInterClientListener() = default;
    ~CInterClientListener() override;

    // Makes the client's listener on the local address, records its port in
    // the global state record and makes it g_interClientListener.
    static CInterClientListener* Start(const CString& localAddress);
    // Listens on the address with a port the system chooses; FALSE (after a
    // bug report) when that fails.
    BOOL Listen(const CString& localAddress);
    UINT GetPort() const { return m_port; }

    void OnAccept(int errorCode) override;

    // Refuses the address's connections from now on, and says so.
    void IgnoreAddress(in_addr_t address);
    BOOL IsIgnored(in_addr_t address) const;

    // The idle limit of new connections (tests shorten it).
    void SetIdleLimit(UINT milliseconds) { m_idleLimit = milliseconds; }

    // Called by each connection as it comes and goes.
    void Track(CInterClientSocket* connection) { m_open.insert(connection); }
    void Forget(CInterClientSocket* connection) { m_open.erase(connection); }
    int GetOpenCount() const { return int(m_open.size()); }

private:
    std::vector<in_addr_t> m_ignored;
    std::vector<in_addr_t> m_recent;
    ULONGLONG m_lastAccept = 0;
    bool m_accepted = false;
    UINT m_port = 0;
    UINT m_idleLimit = IdleMilliseconds;
    std::set<CInterClientSocket*> m_open;
    AcceptBackoff m_backoff{*this};
};

// The client's listener, null while there is none.
extern CInterClientListener* g_interClientListener;
