#include "core/NetworkWnd.h"

#include "base/Cp1252.h"
#include "core/ConnectProgress.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/IRCClientSocket.h"
#include "core/ServicesHost.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessagePrefs.h"
#include "irc/ServerFeatures.h"
#include "core/NetworkControl.h"
#include "core/PrivateMessages.h"
#include "core/RegistrationNick.h"
#include "core/ReplyBudget.h"
#include "core/ServerLine.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "net/Sockets.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "ui/Redraw.h"

namespace {

// Frees the sockets that were dropped, once their notifications have returned.
constexpr UINT UM_FreeRetired = WM_APP + 0x101;
// Goes on with the queue of received lines from whatever loop runs next.
constexpr UINT UM_ResumeLines = WM_APP + 0x102;

void Note(const char* format)
{
    CString note;
    note.Format(format, MessageColour(14));
    WriteToCurrentOutput(note);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNetworkWnd, CWnd)
    ON_MESSAGE(UM_Connect, OnConnectRequest)
    ON_MESSAGE(UM_AddNotifyRequest, OnAddNotifyRequest)
    ON_MESSAGE(UM_RemoveNotifyRequest, OnRemoveNotifyRequest)
    ON_MESSAGE(UM_RemoveWindowRequests, OnRemoveWindowRequests)
    ON_MESSAGE(UM_SendLine, OnSendLine)
    ON_MESSAGE(UM_DispatchMessage, OnDispatchMessage)
    ON_MESSAGE(UM_SetMainWindow, OnSetMainWindow)
    ON_MESSAGE(UM_ResetSocket, OnResetSocket)
    ON_MESSAGE(UM_ReceivedLine, OnReceivedLine)
    ON_MESSAGE(UM_ReceivedLines, OnReceivedLines)
    ON_MESSAGE(UM_FreeRetired, OnFreeRetired)
    ON_MESSAGE(UM_ResumeLines, OnResumeLines)
END_MESSAGE_MAP()

CNetworkWnd::CNetworkWnd(CNetworkControl* control)
    : m_control(control), m_socket(std::make_unique<CIRCClientSocket>(control))
{
    g_state.connected = 0;
}

CNetworkWnd::~CNetworkWnd()
{
    // The sockets go first: a read they made while the queue is drained below could post lines
    // after the last look at the queue, and the window's end would lose them.
    m_socket.reset();
    m_retired.clear();
    // Lines still waiting in the queue own their strings; the window's end would drop them.
    if (m_hWnd) {
        MSG msg;
        while (::PeekMessage(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
            // Taking the program's quit is taking it from the main loop: it goes back.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(int(msg.wParam));
                break;
            }
            if (msg.message == UM_ReceivedLine)
                delete reinterpret_cast<CString*>(msg.wParam);
            else if (msg.message == UM_ReceivedLines)
                delete reinterpret_cast<std::vector<CString>*>(msg.wParam);
        }
    }
    DestroyWindow();
}

LRESULT CNetworkWnd::OnConnectRequest(WPARAM wParam, LPARAM lParam)
{
    auto* heapServer = reinterpret_cast<CString*>(lParam);
    const CString server = heapServer ? *heapServer : CString();
    delete heapServer;
    if (!m_hWnd)
        return 0;
    return Connect(UINT(wParam), server);
}

LRESULT CNetworkWnd::Connect(UINT port, const CString& server)
{
    const CString domain = ServicesIdentifyDomain();
    g_state.identify = !domain.IsEmpty() && EndsWithNoCase(server, domain) ? 1 : 0;
    g_state.currentNick = RegistrationNick();
    if (CUserPrefs* prefs = g_state.userPrefs)
        g_state.userName = prefs->m_Username;
    if (g_state.connected)
        Send("QUIT :Changing server");
    if (m_socketCreated)
        CloseSocket();
    AutomaticReplies().Reset();
    // Until the new server says otherwise.
    g_serverFeatures.Reset();

    // The system picks the local port: any fixed choice may be taken or, below
    // 1024, need rights the user does not have.
    if (!m_socket->Create(0, SOCK_STREAM, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE)) {
        ReportConnectFailure("Failed to create socket.");
        return 1;
    }
    m_socketCreated = TRUE;
    const int dontLinger = 1;
    if (!m_socket->SetSockOpt(SO_DONTLINGER, &dontLinger, sizeof dontLinger)) {
        ReportConnectFailure("Failed to set socket option (weird).");
        return 1;
    }
    WSASetLastError(0);
    CString status;
    status.Format("Connecting to %s : %i", server, int(port));
    ShowConnectStatus(status);
    // The attempt belongs to this socket; a failure report may replace it.
    if (m_socket->Connect(server, port)) {
        ShowConnectStatus("Connect TRUE: not supposed to happen.");
        return 0;
    }
    if (CAsyncSocket::GetLastError() == WSAEWOULDBLOCK) {
        ShowConnectStatus("Waiting for response...");
        return 0;
    }
    ReportConnectFailure("Request for connection failed.");
    return 1;
}

LRESULT CNetworkWnd::OnAddNotifyRequest(WPARAM wParam, LPARAM)
{
    auto* request = reinterpret_cast<IRCNotifyRequest*>(wParam);
    if (!m_hWnd || request == nullptr) {
        delete request;
        return 0;
    }
    return m_control->AddRequest(request);
}

LRESULT CNetworkWnd::OnRemoveNotifyRequest(WPARAM wParam, LPARAM)
{
    if (m_hWnd)
        m_control->RemoveRequest(int(wParam));
    return 0;
}

LRESULT CNetworkWnd::OnRemoveWindowRequests(WPARAM wParam, LPARAM)
{
    if (m_hWnd)
        m_control->RemoveWindowRequests(reinterpret_cast<CWnd*>(wParam));
    return 0;
}

LRESULT CNetworkWnd::OnSendLine(WPARAM, LPARAM lParam)
{
    auto* line = reinterpret_cast<CString*>(lParam);
    if (m_hWnd && line)
        Send(*line);
    delete line;
    return 0;
}

void CNetworkWnd::Send(const CString& line)
{
    ServerLineCut cut;
    const CString wire = MakeServerLine(line, &cut);
    if (cut == ServerLineCut::lineBreak)
        Note("%s! Only the text before a line break was sent: one line to the server is one command.");
    else if (cut == ServerLineCut::length)
        Note("%s! The line was cut to 510 bytes, the most that one line to the server may hold.");
    if (wire.IsEmpty())
        return;
    m_control->GetLog().Sent(wire);
    if (!m_socket->Write(wire)) {
        CString note;
        note.Format("%s! Cannot send data%s (not connected)", MessageColour(14), MessageColour(13));
        WriteToCurrentOutput(note);
    }
}

LRESULT CNetworkWnd::OnDispatchMessage(WPARAM wParam, LPARAM)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    if (!m_hWnd) {
        delete message;
        return 0;
    }
    m_control->Dispatch(message);
    return 0;
}

LRESULT CNetworkWnd::OnSetMainWindow(WPARAM wParam, LPARAM)
{
    if (m_hWnd)
        m_control->RegisterMainWindow(reinterpret_cast<CWnd*>(wParam));
    return 0;
}

LRESULT CNetworkWnd::OnResetSocket(WPARAM, LPARAM)
{
    if (!m_hWnd)
        return 0;
    m_socketCreated = FALSE;
    ReplaceSocket();
    return 0;
}

void CNetworkWnd::CloseSocket()
{
    if (!m_socketCreated) {
        g_state.connected = 0;
        return;
    }
    m_socketCreated = FALSE;
    ReplaceSocket();
}

void CNetworkWnd::ReplaceSocket()
{
    // The close handling may dispatch a Disconnect whose subscribers send lines:
    // they find the socket closed and say so.
    std::unique_ptr<CIRCClientSocket> old = std::move(m_socket);
    m_socket = std::make_unique<CIRCClientSocket>(m_control);
    // What the dropped connection sent and is not handled yet ends with it: handled later,
    // it would pass for the next server's (its welcome for the new registration's).
    m_received.clear();
    old->OnClose(CIRCClientSocket::Dropped);
    m_retired.push_back(std::move(old));
    g_state.connected = 0;
    if (m_hWnd)
        PostMessage(UM_FreeRetired);
}

LRESULT CNetworkWnd::OnFreeRetired(WPARAM, LPARAM)
{
    m_retired.clear();
    return 0;
}

LRESULT CNetworkWnd::OnReceivedLines(WPARAM wParam, LPARAM lParam)
{
    std::unique_ptr<std::vector<CString>> lines(reinterpret_cast<std::vector<CString>*>(wParam));
    if (lParam && (!m_socket || unsigned(lParam) != m_socket->Connection()))
        return 0;
    if (m_hWnd && lines) {
        for (CString& line : *lines)
            m_received.push_back(std::move(line));
        HandleQueuedLines();
        // While the server keeps sending, the queue is never empty and paints would wait for
        // the flood to end: what this batch changed is shown now, once for all its lines.
        if (CWnd* frame = AfxGetMainWnd())
            ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    return 0;
}

LRESULT CNetworkWnd::OnReceivedLine(WPARAM wParam, LPARAM)
{
    std::unique_ptr<CString> line(reinterpret_cast<CString*>(wParam));
    if (m_hWnd && line) {
        m_received.push_back(std::move(*line));
        HandleQueuedLines();
    }
    return 0;
}

void CNetworkWnd::HandleReceivedLines()
{
    const HWND self = m_hWnd;
    if (!self)
        return;
    MSG msg;
    while (IsWindow(self) && ::PeekMessage(&msg, self, UM_ReceivedLine, UM_ReceivedLines, PM_REMOVE)) {
        // A quit comes whatever the filter; it belongs to the main loop.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        ::DispatchMessage(&msg);
    }
    if (IsWindow(self))
        HandleQueuedLines();
}

void CNetworkWnd::HandleQueuedLines()
{
    // A handler may end the window (and this object) with it.
    const HWND self = m_hWnd;
    while (IsWindow(self) && !m_received.empty()) {
        CString line = std::move(m_received.front());
        m_received.pop_front();
        // Should this line's handler run a nested loop (a box left open for minutes), that loop
        // takes the next lines: a PING among them is answered meanwhile.
        if (!m_received.empty() && !m_resumePosted)
            m_resumePosted = PostMessage(UM_ResumeLines);
        m_control->HandleLine(std::move(line));
    }
}

LRESULT CNetworkWnd::OnResumeLines(WPARAM, LPARAM)
{
    m_resumePosted = FALSE;
    HandleQueuedLines();
    return 0;
}
