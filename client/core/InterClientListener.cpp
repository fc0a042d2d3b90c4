/*
 * Accepts connections from other clients and decides which peers may go on. A new connection is
 * accepted first, then checked against the ignored addresses, the number open and the peers seen
 * lately; one that passes gets its peer address and idle limit and from then on runs and deletes
 * itself. Connections add themselves to m_open and leave it when destroyed, and they call
 * IgnoreAddress when their peer breaks the protocol.
 */
#include "core/InterClientListener.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/InterClientSocket.h"
#include "irc/MessagePrefs.h"
#include "core/ReportBug.h"

#include <algorithm>

CInterClientListener* g_interClientListener = nullptr;

CInterClientListener* CInterClientListener::Start(const CString& localAddress)
{
    auto* listener = new CInterClientListener;
    if (!listener->Listen(localAddress)) {
        delete listener;
        return nullptr;
    }
    g_interClientListener = listener;
    g_state.interClientPort = listener->GetPort();
    return listener;
}

CInterClientListener::~CInterClientListener()
{
    // Connections can outlive the listener. Without this, their destructors would call Forget on a
    // listener that is gone.
    for (CInterClientSocket* connection : m_open)
        connection->Detach();
    if (g_interClientListener == this)
        g_interClientListener = nullptr;
}

BOOL CInterClientListener::Listen(const CString& localAddress)
{
    if (localAddress.IsEmpty()) {
        ReportBug("InterClientListener", 18);
        return FALSE;
    }
    if (!Create(0, SOCK_STREAM, FD_ACCEPT, localAddress)) {
        ReportBug("InterClientListener", 21);
        return FALSE;
    }
    if (!CAsyncSocket::Listen(5)) {
        ReportBug("InterClientListener", 22);
        return FALSE;
    }
    CString address;
    UINT port = 0;
    GetSockName(address, port);
    // The system chose the port, as Create was given 0, so it has to be read back.
    m_port = port & 0xFFFF;
    return TRUE;
}

void CInterClientListener::OnAccept(int)
{
    const ULONGLONG now = GetTickCount64();
    // The pause is counted from the latest accept of any peer, so m_recent empties only after a
    // quiet spell: with A at 0 ms, B at 2000 and A at 4000, A is still listed.
    if (!m_accepted || now - m_lastAccept > FloodMilliseconds)
        m_recent.clear();
    m_accepted = true;
    m_lastAccept = now;

    auto* connection = new CInterClientSocket(this);
    if (!Accept(*connection)) {
        const int error = GetLastError();
        delete connection;
        m_backoff.Failed(error);
        return;
    }
    CString text;
    UINT port = 0;
    connection->GetPeerName(text, port);
    const in_addr_t peer = inet_addr(text);
    // The new connection is already in m_open through its constructor, so with 10 others open the
    // count is 11 and it is refused.
    if (IsIgnored(peer) || GetOpenCount() > MaxConnections) {
        delete connection;
        return;
    }
    if (std::find(m_recent.begin(), m_recent.end(), peer) == m_recent.end()) {
        m_recent.push_back(peer);
        connection->Accepted(peer, m_idleLimit);
        return;
    }
    delete connection;
    IgnoreAddress(peer);
}

void CInterClientListener::IgnoreAddress(in_addr_t address)
{
    if (!IsIgnored(address))
        m_ignored.push_back(address);
    const in_addr_t host = ntohl(address);
    CString note;
    note.Format("%s[%sPlumConnect%s]%s Ignoring PlumConnect requests (nothing else) from \x02%i.%i.%i.%i",
                MessageColour(14), MessageColour(13), MessageColour(14), MessageColour(13), int(host >> 24),
                int((host >> 16) & 0xFF), int((host >> 8) & 0xFF), int(host & 0xFF));
    WriteToCurrentOutput(note);
}

BOOL CInterClientListener::IsIgnored(in_addr_t address) const
{
    return std::find(m_ignored.begin(), m_ignored.end(), address) != m_ignored.end();
}
