/*
 * Collects an ident query until its line feed, echoes it with the user name and ends. Finish
 * deletes the object, so nothing may touch a member after calling it.
 */
#include "core/IdentSocket.h"

#include "core/GlobalState.h"
#include "core/ServerLine.h"

void CIdentSocket::Accepted()
{
    // An accepted socket starts with the listener's notifications.
    AsyncSelect(FD_READ | FD_CLOSE);
    m_idle.Start(IdleMilliseconds, [this] { Finish(); });
}

void CIdentSocket::OnReceive(int)
{
    // Surviving reads leave at most 30 bytes, so there is still room for at least 33.
    const int got = Receive(m_query + m_received, 63 - m_received);
    if (got == SOCKET_ERROR || got <= 0)
        return;
    m_received += got;
    if (m_received > MaxQuery) {
        Finish();
        return;
    }
    if (m_query[m_received - 1] != '\n')
        return;
    int length = m_received - 1;
    if (length > 0 && m_query[length - 1] == '\r')
        --length;
    CString reply;
    reply.Format("%s : USERID : UNIX : %s\r\n", FlattenReplyText(CString(m_query, length)),
                 FlattenReplyText(g_state.userName));
    Send(reply.c_str(), reply.GetLength());
    Finish();
}

void CIdentSocket::OnClose(int)
{
    Finish();
}

void CIdentSocket::Finish()
{
    Close();
    delete this;
}

void CIdentSocket::CloseAll()
{
    // Finish removes the socket from s_open through the destructor, so the loop starts afresh from
    // begin().
    while (!s_open.empty())
        (*s_open.begin())->Finish();
}
