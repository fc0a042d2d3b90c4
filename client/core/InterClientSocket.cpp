/*
 * Receives one frame from a peer, checks it and acts on it. OnReceive collects the two length
 * bytes and then the body over as many notifications as it takes, and HandleFrame picks the
 * handler by the four-letter type. A handler's FALSE leads to Refuse, which has the listener
 * ignore the peer; otherwise Finish just closes. Both delete the object, so nothing may touch it
 * afterwards.
 */
#include "core/InterClientSocket.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/GlobalState.h"
#include "core/InterClientFrame.h"
#include "core/InterClientListener.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/UserInfoReceiver.h"
#include "core/Utilities.h"
#include "irc/imDCCChat.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

#include <string>

CInterClientSocket::CInterClientSocket(CInterClientListener* listener) : m_listener(listener)
{
    if (m_listener)
        m_listener->Track(this);
}

CInterClientSocket::~CInterClientSocket()
{
    if (m_listener)
        m_listener->Forget(this);
}

void CInterClientSocket::Accepted(in_addr_t peer, UINT idleLimit)
{
    m_peer = peer;
    // An accepted socket starts with the listener's notifications.
    AsyncSelect(FD_READ | FD_CLOSE);
    // Not restarted as data arrives, so the limit covers the whole frame and not the gap between
    // two reads.
    m_idle.Start(idleLimit, [this] { Finish(); });
}

void CInterClientSocket::OnReceive(int)
{
    // The two length bytes may come in separate reads, so m_headerBytes keeps the place between
    // calls.
    if (m_headerBytes < 2) {
        const int got = Receive(m_header + m_headerBytes, 2 - m_headerBytes);
        if (got == SOCKET_ERROR || got <= 0)
            return;
        m_headerBytes += got;
        if (m_headerBytes < 2)
            return;
        // Low byte first: 07 00 is 7, and 00 01 is 256.
        m_length = WORD(m_header[0] | m_header[1] << 8);
        if (m_length < InterClientFrame::MinLength || m_length > InterClientFrame::MaxLength) {
            Refuse();
            return;
        }
        m_frame.resize(m_length);
        // The body waits for the next notification, which Winsock posts again after a read that
        // leaves data behind.
        return;
    }
    if (m_frame.empty()) {
        ReportBug("InterClientSocket", 83);
        Finish();
        return;
    }
    const int got = Receive(m_frame.data() + m_frameBytes, int(m_length) - m_frameBytes);
    if (got == SOCKET_ERROR || got <= 0)
        return;
    m_frameBytes += got;
    if (m_frameBytes == int(m_length))
        HandleFrame();
}

void CInterClientSocket::OnClose(int)
{
    // A frame cut short is dropped.
    Finish();
}

void CInterClientSocket::HandleFrame()
{
    const std::string_view frame(m_frame.data(), m_frame.size());
    // MinLength guarantees these four bytes, so neither substr can start past the end.
    const std::string_view type = frame.substr(0, 4);
    const std::string_view body = frame.substr(4);
    BOOL ok = FALSE;
    if (type == "DCCc")
        ok = HandleChatOffer(body);
    else if (type == "UInf")
        ok = HandleUserInfo(body);
    if (ok)
        Finish();
    else
        Refuse();
}

BOOL CInterClientSocket::HandleChatOffer(std::string_view body)
{
    std::vector<CString> fields;
    if (!InterClientFrame::Split(body, 3, fields))
        return FALSE;
    const CString& nick = fields[0];
    const int port = ParseInt(fields[2]);
    // The nick becomes the front of a "nick!user@host" sender below, where a space, "!" or "@"
    // inside it would shift the parts. The port must fit the WORD it is cast to.
    if (nick.IsEmpty() || nick.FindOneOf(" !@") >= 0 || fields[1].IsEmpty() || port < 1 || port > 65535)
        return FALSE;
    CIRCMessage base;
    base.m_sender = nick + "!x@(PlumConnect)";
    auto* chat = new C_imDCCChat(std::move(base));
    chat->m_handled = 0;
    chat->m_ctcpType = "DCC";
    chat->m_ctcpArgs.Empty();
    chat->m_ip = fields[1];
    chat->m_port = WORD(port);
    // SendMessage returns only after the window has handled the message. Without a window nobody
    // takes the object, so it is deleted here.
    if (IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(chat), 0);
    else
        delete chat;
    return TRUE;
}

BOOL CInterClientSocket::HandleUserInfo(std::string_view body)
{
    const ULONGLONG asked = g_userInfoRequestTime;
    // One request covers one reply. With no page open, a second frame finds 0, returns FALSE and
    // gets its peer ignored.
    g_userInfoRequestTime = 0;
    if (g_userInfoPage == nullptr) {
        // Dropped; and when nobody asked lately, the peer sent it unasked.
        return asked != 0 && GetTickCount64() - asked <= UserInfoMilliseconds;
    }
    std::vector<CString> fields;
    if (!InterClientFrame::Split(body, UserInfoReceiver::FieldCount, fields))
        return FALSE;
    CString info[UserInfoReceiver::FieldCount];
    for (int i = 0; i < UserInfoReceiver::FieldCount; ++i)
        info[i] = fields[std::size_t(i)];
    g_userInfoPage->SetUserInfo(info);
    return TRUE;
}

void CInterClientSocket::Refuse()
{
    // Comes before Finish, which deletes this object and m_peer with it. After Detach there is no
    // listener left to tell.
    if (m_listener)
        m_listener->IgnoreAddress(m_peer);
    Finish();
}

void CInterClientSocket::Finish()
{
    Close();
    delete this;
}
