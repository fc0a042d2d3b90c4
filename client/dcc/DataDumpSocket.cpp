/*
 * Delivers one frame over an asynchronous connection and then deletes itself. Send makes the
 * object and starts the connection; OnConnect and later OnSend drive Flush until the whole frame
 * is handed over. Success, failure and the time limit all end in Finish, so no caller may touch
 * the object after Flush, Fail or Finish.
 */
#include "dcc/DataDumpSocket.h"

#include "core/CurrentOutput.h"
#include "irc/MessagePrefs.h"
#include "net/SocketError.h"
#include "net/Sockets.h"
#include "windows/CellText.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"

#include <climits>

namespace {

const char* const kCannotCreate = "Couldn't create socket to send data.";
const char* const kCannotConnect = "Couldn't connect to required address.";
const char* const kSendFailed = "Data send failed (I'm trying to get away with not coding it properly, so if you see "
                                "this message, it means I need to fix it next time... ;)";

}  // namespace

CDataDumpSocket::CDataDumpSocket(std::string frame, COutputWnd* pane)
    : m_frame(std::move(frame)), m_pane(pane ? pane->m_hWnd : nullptr)
{
}

BOOL CDataDumpSocket::Send(const CString& host, UINT port, std::string frame, COutputWnd* pane)
{
    auto* sender = new CDataDumpSocket(std::move(frame), pane);
    // An empty frame ends here without a line in the pane, before any socket is made.
    if (sender->m_frame.empty()) {
        delete sender;
        return FALSE;
    }
    if (!sender->Create(0, SOCK_STREAM, FD_WRITE | FD_CONNECT | FD_CLOSE)) {
        sender->Fail(kCannotCreate);
        return FALSE;
    }
    // WSAEWOULDBLOCK is the normal answer of a non-blocking connect: the result comes later in
    // OnConnect.
    if (!sender->Connect(host, port) && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK) {
        sender->Fail(kCannotConnect);
        return FALSE;
    }
    // The text is chosen when the limit strikes, by whether the connection stood by then.
    sender->m_limit.Start(LimitMilliseconds, [sender] { sender->Fail(sender->m_connected ? kSendFailed : kCannotConnect); });
    return TRUE;
}

void CDataDumpSocket::OnConnect(int errorCode)
{
    if (errorCode != 0) {
        Fail(kCannotConnect);
        return;
    }
    m_connected = true;
    Flush();
}

void CDataDumpSocket::OnSend(int)
{
    if (m_connected)
        Flush();
}

void CDataDumpSocket::OnClose(int)
{
    // A close by the peer is a failure only while part of the frame is still unsent.
    if (m_sent < m_frame.size())
        Fail(kSendFailed);
    else
        Finish();
}

// Sends from m_sent on until all is taken or the socket would block. If 8,192 of 10,000 bytes are
// taken, the next pass offers the remaining 1,808, and OnSend resumes at the same place.
void CDataDumpSocket::Flush()
{
    while (m_sent < m_frame.size()) {
        const std::size_t left = m_frame.size() - m_sent;
        const int sent = CAsyncSocket::Send(m_frame.data() + m_sent, int(left > INT_MAX ? INT_MAX : left));
        if (sent == SOCKET_ERROR) {
            // The rest goes when the connection takes more.
            if (GetLastError() != WSAEWOULDBLOCK)
                Fail(kSendFailed);
            return;
        }
        m_sent += std::size_t(sent);
    }
    Finish();
}

void CDataDumpSocket::ReportError(const char* text)
{
    CString line;
    line.Format("%s[%sPlumConnect/send%s]%s %s", MessageColour(14), MessageColour(13), MessageColour(14),
                MessageColour(13), text);
    // The handle may be dead or belong to another kind of window by now; either gives null, and
    // the line goes to the control bar's pane, or without one to the current output.
    auto* pane = m_pane && ::IsWindow(m_pane) ? dynamic_cast<COutputWnd*>(CWnd::FromHandle(m_pane)) : nullptr;
    if (!pane && g_controlBar)
        pane = g_controlBar->GetOutputPane();
    if (pane)
        pane->AddText(CellText(line));
    else
        WriteToCurrentOutput(line);
}

void CDataDumpSocket::Fail(const char* text)
{
    ReportError(text);
    Finish();
}

void CDataDumpSocket::Finish()
{
    // Closing hands what is still in the system's buffer on to the peer.
    Close();
    // Must stay the last statement, as no member exists after it.
    delete this;
}
