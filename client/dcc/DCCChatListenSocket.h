// CDCCChatListenSocket: the offering side of a DCC chat (the /dcc chat command, or another
// client of ours reached by PlumConnect). It listens, bound to the user's own address, for the
// one connection the offer invites, and opens the chat window that waits for it.
#pragma once

#include "base/String.h"
#include "net/AsyncSocket.h"

class CDCCChatWnd;
class COutputWnd;

class CDCCChatListenSocket : public CAsyncSocket {
public:
    // Listens for a chat with the nick, then opens its window. Throws the text when it cannot
    // listen ("It wasn't possible to create a listening socket." and the like); nothing is left
    // behind then, and nothing should be announced.
    explicit CDCCChatListenSocket(const CString& nick);
    ~CDCCChatListenSocket() override;

    // The port the offer announces.
    int GetPort() const { return m_port; }
    // The chat window's text pane (the frame sender of PlumConnect reports there); null when
    // the window could not open.
    COutputWnd* GetOutputPane() const;
    CDCCChatWnd* GetWindow() const { return m_window; }

    // The window is going: no connection is taken any more.
    void Stop();

    void OnAccept(int errorCode) override;

private:
    void Finish();

    CDCCChatWnd* m_window = nullptr;
    CString m_nick;
    int m_port = 0;
    bool m_finished = false;
};
