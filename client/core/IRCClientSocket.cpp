#include "core/IRCClientSocket.h"

#include "core/ConnectProgress.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/IdentListener.h"
#include "core/InterClientListener.h"
#include "irc/MessagePrefs.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "core/RegistrationNick.h"
#include "core/ReportBug.h"
#include "core/SilenceList.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/ServerFeatures.h"
#include "irc/imDisconnect.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

#include <climits>

namespace {

// Set while a read is being cut into lines: a modal loop started inside it
// (a bug report, say) must not start a second one.
bool g_receiving = false;

// Reads cut into lines before they are posted as one batch (8 KB each).
constexpr int kReadsPerBatch = 8;

struct ConnectError {
    int code;
    const char* text;
};

const ConnectError ConnectErrors[] = {
    {WSAEFAULT, "The lpSockAddrLen argument is incorrect."},
    {WSAEINVAL, "The socket is already bound to an address."},
    {WSAEMFILE, "No more file descriptors are available."},
    {WSAENOTSOCK, "The descriptor is a file, not a socket."},
    {WSAEDESTADDRREQ, "A destination address is required."},
    {WSAEAFNOSUPPORT, "Addresses in the specified family cannot be used with this socket."},
    {WSAEADDRINUSE, "The specified address is already in use."},
    {WSAEADDRNOTAVAIL, "Address is not available from local machine."},
    {WSAENETUNREACH, "The network cannot be reached."},
    {WSAENOBUFS, "Out of buffer space."},
    {WSAEISCONN, "The socket is already connected."},
    {WSAENOTCONN, "The socket is not connected."},
    {WSAETIMEDOUT, "Connection timed out."},
    {WSAECONNREFUSED, "Connection rejected by server."},
};

unsigned NextConnection()
{
    static unsigned last = 0;
    if (++last == 0)
        ++last;
    return last;
}

HWND NetworkWindow(CNetworkControl* control)
{
    if (control && control->GetNetworkWnd())
        return control->GetNetworkWnd()->GetSafeHwnd();
    return g_state.networkWnd;
}

}  // namespace

CIRCClientSocket::CIRCClientSocket(CNetworkControl* control) : m_control(control), m_connection(NextConnection()) {}

CIRCClientSocket::~CIRCClientSocket() = default;

CString CIRCClientSocket::ConnectErrorText(int errorCode)
{
    for (const ConnectError& e : ConnectErrors) {
        if (e.code == errorCode)
            return e.text;
    }
    CString text;
    text.Format("Connection failed (socket error %i).", errorCode);
    return text;
}

void CIRCClientSocket::OnReceive(int)
{
    if (g_receiving)
        ReportBug("IRCClientSocket", 43);
    struct Guard {
        Guard() { g_receiving = true; }
        ~Guard() { g_receiving = false; }
    } guard;

    // A server that keeps sending fills read after read: several of them make one batch, so the
    // windows are painted once for its lines and not once for every buffer's worth.
    for (int read = 0; read < kReadsPerBatch; ++read) {
        const int room = m_received.Room();
        const int got = Receive(m_received.Space(), room);
        // 0: the server closed; the close notification follows.
        if (got == SOCKET_ERROR || got <= 0)
            break;
        if (!m_batch)
            m_batch = std::make_unique<std::vector<CString>>();
        // A line too long is told of where it stood, once the lines before it have been handled.
        m_received.Received(got, *m_batch);
        if (got < room)
            break;
    }
    PostBatch();
}

void CIRCClientSocket::PostBatch()
{
    if (!m_batch || m_batch->empty())
        return;
    // Posted, not handled here: a line's handling may drop this very socket.
    if (::PostMessage(NetworkWindow(m_control), CNetworkWnd::UM_ReceivedLines, reinterpret_cast<WPARAM>(m_batch.get()),
                      LPARAM(m_connection)))
        m_batch.release();
    else
        m_batch.reset();
}

void CIRCClientSocket::OnConnect(int errorCode)
{
    if (errorCode != 0) {
        // The dialog may move on to the next server and drop this socket:
        // nothing here touches it afterwards.
        ReportConnectFailure(ConnectErrorText(errorCode));
        return;
    }
    m_connected = true;
    m_established = true;
    ShowConnectStatus("Connected: negotiating...");
    Register();
}

void CIRCClientSocket::Register()
{
    CUserPrefs* prefs = g_state.userPrefs;
    CString password;
    if (g_connectProgress && g_connectProgress->AskServerPassword(password))
        SendIRCLine("PASS " + password);
    // A newcomer without a nickname still registers, with one made from the login name.
    g_state.currentNick = RegistrationNick();
    if (NicknameMissing()) {
        CString note;
        note.Format("No nickname is set, so \"%s\" (from your login name) is used; once connected, /nick changes it.",
                    g_state.currentNick);
        ShowConnectStatus(note);
    }
    SendIRCLine("NICK " + g_state.currentNick);

    CString address;
    UINT port = 0;
    if (GetSockName(address, port))
        g_state.localAddress = address;
    CString note;
    note.Format("[Local IP address %s]", g_state.localAddress);
    WriteToCurrentOutput(note);

    if (g_interClientListener)
        ReportBug("IRCClientSocket", 255);
    else
        CInterClientListener::Start(g_state.localAddress);
    if (g_identListener)
        ReportBug("IRCClientSocket", 262);
    else
        CIdentListener::Start(g_state.localAddress);

    CString user;
    user.Format("USER %s blah blah :[IS%04X] %s\r\n", g_state.userName, unsigned(g_state.interClientPort & 0xFFFF),
                prefs ? prefs->m_Tagline : CString());
    SendIRCLine(user);
}

void CIRCClientSocket::OnClose(int errorCode)
{
    const bool closedByServer = errorCode != Dropped;
    if (closedByServer) {
        // A last line without its line end still counts.
        if (!m_batch)
            m_batch = std::make_unique<std::vector<CString>>();
        m_received.Finish(*m_batch);
        PostBatch();
        // What was received is handled before the end of the connection is.
        const std::weak_ptr<int> alive = m_alive;
        if (m_control && m_control->GetNetworkWnd())
            m_control->GetNetworkWnd()->HandleReceivedLines();
        // A line's handling may have dropped this socket (the connect dialog moving on after
        // an ERROR), which ended it already.
        if (alive.expired() || m_ended)
            return;
    }
    m_ended = true;
    // Closed without a word before the server accepted the registration.
    const bool failedAttempt = closedByServer && m_established && !g_state.connected;
    m_connected = false;
    m_outgoing.clear();
    m_written = 0;
    Close();
    delete g_interClientListener;
    delete g_identListener;
    g_silenceList.Clear();
    // The next server tells its own.
    g_serverFeatures.Reset();
    if (g_state.connected) {
        g_state.connected = 0;
        const HWND window = NetworkWindow(m_control);
        if (IsWindow(window))
            ::SendMessage(window, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imDisconnect(1)), 0);
    }
    if (!closedByServer)
        return;
    CAsyncSocket::OnClose(errorCode);
    // Last: the connect dialog moves on to the next server and drops this socket.
    if (failedAttempt)
        ReportConnectFailure(ServerClosedText);
}

void CIRCClientSocket::OnSend(int)
{
    Flush();
}

BOOL CIRCClientSocket::Write(const CString& wire)
{
    if (!m_connected)
        return FALSE;
    if (m_outgoing.size() - m_written + std::size_t(wire.GetLength()) > MaxQueuedBytes) {
        CString note;
        note.Format("%s! The server has not read what was sent for a long while; a line was not sent.",
                    MessageColour(14));
        WriteToCurrentOutput(note);
        return TRUE;
    }
    m_outgoing += wire.str();
    return Flush();
}

BOOL CIRCClientSocket::Flush()
{
    while (m_written < m_outgoing.size()) {
        const std::size_t left = m_outgoing.size() - m_written;
        const int sent = Send(m_outgoing.data() + m_written, int(left > INT_MAX ? INT_MAX : left));
        if (sent == SOCKET_ERROR) {
            if (GetLastError() == WSAEWOULDBLOCK)
                break;
            // The connection is gone; its close notification follows.
            m_outgoing.clear();
            m_written = 0;
            m_connected = false;
            return FALSE;
        }
        m_written += std::size_t(sent);
    }
    if (m_written == m_outgoing.size()) {
        m_outgoing.clear();
        m_written = 0;
    } else if (m_written >= 65536) {
        m_outgoing.erase(0, m_written);
        m_written = 0;
    }
    return TRUE;
}
