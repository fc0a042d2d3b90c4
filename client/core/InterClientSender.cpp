/*
 * Sends one frame over a connection of its own and reports a failure in the current output pane.
 * Deliver starts the connection and the time limit; socket notifications then drive Flush until
 * m_sent reaches the frame's size. Success and failure both end in Finish, which deletes the
 * object, so no member may be used after Flush, Fail or Finish returns.
 */
#include "core/InterClientSender.h"

#include "core/CurrentOutput.h"
#include "irc/MessagePrefs.h"
#include "net/SocketError.h"
#include "net/Sockets.h"

#include <climits>

CInterClientSender::CInterClientSender(const CString& host, UINT port, std::string frame)
    : m_host(host), m_port(port), m_frame(std::move(frame))
{
}

BOOL CInterClientSender::Deliver(const CString& host, UINT port, std::string frame)
{
    auto* sender = new CInterClientSender(host, port, std::move(frame));
    if (sender->m_frame.empty()) {
        delete sender;
        return FALSE;
    }
    // WSAEWOULDBLOCK only means that the connection is still being made; OnConnect brings the
    // result.
    if (!sender->Create(0, SOCK_STREAM, FD_WRITE | FD_CONNECT | FD_CLOSE) ||
        (!sender->Connect(host, port) && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)) {
        sender->Fail(CAsyncSocket::GetLastError());
        return FALSE;
    }
    // The raw pointer stays valid because m_limit is a member: deleting the sender stops the
    // timer.
    sender->m_limit.Start(LimitMilliseconds, [sender] { sender->Fail(WSAETIMEDOUT); });
    return TRUE;
}

void CInterClientSender::OnConnect(int errorCode)
{
    if (errorCode != 0) {
        Fail(errorCode);
        return;
    }
    m_connected = true;
    Flush();
}

void CInterClientSender::OnSend(int)
{
    if (m_connected)
        Flush();
}

void CInterClientSender::OnClose(int errorCode)
{
    if (m_sent < m_frame.size())
        Fail(errorCode != 0 ? errorCode : WSAECONNRESET);
    else
        Finish();
}

void CInterClientSender::Flush()
{
    while (m_sent < m_frame.size()) {
        const std::size_t left = m_frame.size() - m_sent;
        const int sent = Send(m_frame.data() + m_sent, int(left > INT_MAX ? INT_MAX : left));
        // WSAEWOULDBLOCK means the system's buffer is full. The object stays, and the next OnSend
        // goes on from m_sent.
        if (sent == SOCKET_ERROR) {
            if (GetLastError() != WSAEWOULDBLOCK)
                Fail(GetLastError());
            return;
        }
        m_sent += std::size_t(sent);
    }
    Finish();
}

void CInterClientSender::Fail(int errorCode)
{
    CString note;
    note.Format("%s! The PlumConnect connection to %s : %u failed: %s", MessageColour(14), m_host, m_port,
                GetSocketErrorText(errorCode));
    WriteToCurrentOutput(note);
    Finish();
}

void CInterClientSender::Finish()
{
    // Closing hands what is still in the system's buffer on to the peer.
    Close();
    delete this;
}
