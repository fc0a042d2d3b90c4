// CInterClientSocket: one incoming connection of the inter-client protocol. It
// reads one frame, hands it on and closes; any fault of the peer gets the
// peer's address ignored. It deletes itself when done.
#pragma once

#include "base/Int64.h"
#include "base/Types.h"
#include "core/IdleTimeout.h"
#include "net/AsyncSocket.h"
#include "net/Sockets.h"

#include <string_view>
#include <vector>

class CInterClientListener;

class CInterClientSocket : public CAsyncSocket {
public:
    // User information that comes later than this after the user asked for
    // it is unsolicited.
    static constexpr ULONGLONG UserInfoMilliseconds = 60000;

    explicit CInterClientSocket(CInterClientListener* listener);
    ~CInterClientSocket() override;

    // Called once the connection is accepted from the peer.
    void Accepted(in_addr_t peer, UINT idleLimit);
    // The listener goes before this connection does.
    void Detach() { m_listener = nullptr; }

    void OnReceive(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    void HandleFrame();
    BOOL HandleChatOffer(std::string_view body);
    BOOL HandleUserInfo(std::string_view body);
    // Ignores the peer, then closes and deletes the connection.
    void Refuse();
    void Finish();

    CInterClientListener* m_listener;
    in_addr_t m_peer = 0;
    WORD m_length = 0;
    int m_headerBytes = 0;
    unsigned char m_header[2] = {0, 0};
    std::vector<char> m_frame;
    int m_frameBytes = 0;
    IdleTimeout m_idle;
};
