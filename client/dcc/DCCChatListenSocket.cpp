/*
 * Waits for the single connection of an offered chat and hands it to the chat window. The
 * constructor listens first and only then opens the window, so a throw leaves no window behind.
 * OnAccept passes on the accepted socket; it and Stop both end in Finish, which closes the
 * listener and schedules its release.
 */
#include "dcc/DCCChatListenSocket.h"

#include "core/GlobalState.h"
#include "dcc/DCCChatSocket.h"
#include "dcc/DCCChatWnd.h"
#include "dcc/DCCRelease.h"

CDCCChatListenSocket::CDCCChatListenSocket(const CString& nick) : m_nick(nick)
{
    const CString& own = g_state.localAddress;
    // Port 0 lets the system choose; GetSockName below reads the chosen one back.
    if (!Create(0, SOCK_STREAM, FD_ACCEPT | FD_CLOSE, own.IsEmpty() ? nullptr : own.c_str()))
        throw CString("It wasn't possible to create a listening socket.");
    if (!Listen(5))
        throw CString("It wasn't possible to set a socket to listening for connections.");
    CString address;
    UINT port = 0;
    if (GetSockName(address, port))
        m_port = int(port);
    auto* window = new CDCCChatWnd(nick, 0);
    if (!window->Create())
        return;
    m_window = window;
    window->SetListener(this);
}

CDCCChatListenSocket::~CDCCChatListenSocket() = default;

COutputWnd* CDCCChatListenSocket::GetOutputPane() const
{
    return m_window ? m_window->GetPane() : nullptr;
}

void CDCCChatListenSocket::Stop()
{
    // Cleared first so that Finish does not call back into the window being destroyed.
    m_window = nullptr;
    Finish();
}

void CDCCChatListenSocket::Finish()
{
    if (m_finished)
        return;
    // Set before the calls below, so a nested Finish returns at once.
    m_finished = true;
    if (m_window)
        m_window->DropListener();
    m_window = nullptr;
    Close();
    DCCRelease::Schedule(this);
}

void CDCCChatListenSocket::OnAccept(int)
{
    if (m_finished)
        return;
    CDCCChatWnd* window = m_window;
    auto* socket = new CDCCChatSocket(window);
    // The accepted connection takes the listener's notification kinds: it needs its own.
    if (Accept(*socket) && socket->AsyncSelect(FD_READ | FD_WRITE | FD_CLOSE)) {
        if (window)
            window->OnConnected(socket);
        else
            socket->Stop();
    } else {
        delete socket;
        if (window)
            window->ShowNote(14, "Failed to accept connection request.");
    }
    // One offer serves one connection.
    Finish();
}
