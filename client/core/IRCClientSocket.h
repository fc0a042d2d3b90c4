// CIRCClientSocket: the one TCP connection to the IRC server. It cuts the
// received bytes into lines and posts each to the network window; once
// connected it registers (PASS, NICK, USER) and starts the ident responder and
// the inter-client listener; when the connection ends it stops them and
// dispatches a Disconnect message. Lines to the server are queued here and
// written as fast as the socket takes them.
#pragma once

#include "base/String.h"
#include "core/ServerLineBuffer.h"
#include "net/AsyncSocket.h"

#include <memory>
#include <string>
#include <vector>

class CNetworkControl;

class CIRCClientSocket : public CAsyncSocket {
public:
    // The close code with which the network window drops a socket itself: no
    // socket error has this number.
    static constexpr int Dropped = 1234;
    // Lines that the server leaves unread beyond this many bytes are refused.
    static constexpr std::size_t MaxQueuedBytes = 1 << 20;
    // The failed attempt of a server that closed before accepting the registration.
    static constexpr const char* ServerClosedText = "Connection closed by server.";

    explicit CIRCClientSocket(CNetworkControl* control);
    ~CIRCClientSocket() override;

    void OnReceive(int errorCode) override;
    void OnConnect(int errorCode) override;
    void OnClose(int errorCode) override;
    void OnSend(int errorCode) override;

    // Queues one finished line (CR LF included) and writes what the socket
    // takes. FALSE when there is no connection to write to.
    BOOL Write(const CString& wire);
    BOOL IsConnected() const { return m_connected; }
    // Tells this socket's reads from those of the sockets before it (never 0).
    unsigned Connection() const { return m_connection; }

    // The text that a failed connection attempt shows for a socket error.
    static CString ConnectErrorText(int errorCode);

private:
    void Register();
    // Posts the lines of this read to the network window.
    void PostBatch();
    BOOL Flush();

    CNetworkControl* m_control;
    const unsigned m_connection;
    ServerLineBuffer m_received;
    bool m_connected = false;
    bool m_established = false;  // the connection stood (whatever came later)
    bool m_ended = false;        // the close handling has run
    // Expires with the object: a nested loop inside the close handling may free it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<std::vector<CString>> m_batch;
    std::string m_outgoing;
    std::size_t m_written = 0;  // bytes of m_outgoing already written
};
