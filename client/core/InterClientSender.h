// CInterClientSender: the sending side of the inter-client protocol, a
// one-shot connection that delivers one frame to another client's listener
// and closes. It deletes itself when done.
#pragma once

#include "base/String.h"
#include "core/IdleTimeout.h"
#include "net/AsyncSocket.h"

#include <string>

class CInterClientSender : public CAsyncSocket {
public:
    // The whole exchange must be over within this time.
    static constexpr UINT LimitMilliseconds = 30000;

    // Starts delivering the frame to host:port; FALSE, with a note in the
    // current output pane, when the connection cannot even be attempted.
    static BOOL Deliver(const CString& host, UINT port, std::string frame);

    void OnConnect(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    CInterClientSender(const CString& host, UINT port, std::string frame);
    void Flush();
    void Fail(int errorCode);
    void Finish();

    CString m_host;
    UINT m_port;
    std::string m_frame;
    std::size_t m_sent = 0;
    bool m_connected = false;
    IdleTimeout m_limit;
};
