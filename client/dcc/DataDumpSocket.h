// CDataDumpSocket: the sending side of the inter-client protocol, a one-shot connection that
// delivers one frame ("DCCc", "UInf") to another client's listener: it connects, sends the whole
// frame once the connection stands, closes and goes. Failures are one line in the given text
// pane (the chat window that waits for the other client), or in the main console's.
#pragma once

#include "base/String.h"
#include "core/IdleTimeout.h"
#include "net/AsyncSocket.h"

#include <string>

class COutputWnd;

class CDataDumpSocket : public CAsyncSocket {
public:
    // The whole exchange must be over within this time.
    static constexpr UINT LimitMilliseconds = 30000;

    // Starts delivering the frame (as InterClientFrame::Make makes it) to host:port. FALSE,
    // after the line, when the connection cannot even be attempted.
    static BOOL Send(const CString& host, UINT port, std::string frame, COutputWnd* pane = nullptr);

    void OnConnect(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    CDataDumpSocket(std::string frame, COutputWnd* pane);
    void Flush();
    void ReportError(const char* text);
    // Reports and ends.
    void Fail(const char* text);
    void Finish();

    std::string m_frame;
    std::size_t m_sent = 0;
    bool m_connected = false;
    // The pane by its window: it may close before the report.
    HWND m_pane = nullptr;
    IdleTimeout m_limit;
};
