// CDCCChatSocket: the connection of a DCC chat or a telnet session, in either direction. It cuts
// what arrives into lines (DCCChatLines), answers a telnet server's option requests, hands the
// lines to its chat window and sends the user's lines, each ended by a line feed. A socket that
// fails or is closed tells its window and releases itself.
#pragma once

#include "base/String.h"
#include "dcc/DCCChatLines.h"
#include "net/AsyncSocket.h"

#include <cstdint>
#include <string>

class CDCCChatWnd;

class CDCCChatSocket : public CAsyncSocket {
public:
    // An outgoing connection: opens the chat window for the name (a telnet window when telnetPort
    // is not 0) and connects to the address and port. Failures show in the window.
    static void Open(uint32_t address, int port, const CString& name, int telnetPort);

    // A connection a chat listener accepts into, for its window.
    explicit CDCCChatSocket(CDCCChatWnd* window);
    ~CDCCChatSocket() override;

    // Sends the text and a line feed; what the connection does not take at once follows.
    void SendLine(const CString& text);
    // The window is going: the connection ends.
    void Stop();

    void OnConnect(int errorCode) override;
    void OnReceive(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    void Flush();
    // Ends the connection after a failure shown in the window.
    void Fail(const CString& text);
    void End();

    CDCCChatWnd* m_window;
    DCCChatLines m_lines;
    std::string m_out;
    bool m_ended = false;
};
