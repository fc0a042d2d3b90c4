/*
 * Runs one chat connection from connecting to release. Received bytes go through DCCChatLines,
 * whose lines reach the window and whose telnet answers join the output queue; Flush empties that
 * queue as far as the connection takes it. Failures, a close by the peer and Stop all meet in End,
 * which takes effect once, detaches the window and schedules the release. After that, m_ended
 * keeps later events from doing anything.
 */
#include "dcc/DCCChatSocket.h"

#include "dcc/DCCAddress.h"
#include "dcc/DCCChatWnd.h"
#include "dcc/DCCRelease.h"
#include "net/SocketError.h"
#include "windows/SwitchBarWnd.h"

#include <vector>

namespace {

// Nothing a peer sends waits on the way to it beyond this.
constexpr std::size_t kOutLimit = 1024 * 1024;

}  // namespace

CDCCChatSocket::CDCCChatSocket(CDCCChatWnd* window) : m_window(window) {}

CDCCChatSocket::~CDCCChatSocket() = default;

void CDCCChatSocket::Open(uint32_t address, int port, const CString& name, int telnetPort)
{
    auto* window = new CDCCChatWnd(name, telnetPort);
    if (!window->Create())
        return;
    if (telnetPort == 0) {
        if (g_switchBar)
            g_switchBar->MinimizeWindow(window);
        window->FlashActivity();
    }
    auto* socket = new CDCCChatSocket(window);
    // Set before Create, so that a failure below finds the window and the window can drop the
    // socket.
    window->SetSocket(socket);
    if (!socket->Create(0, SOCK_STREAM, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE)) {
        socket->Fail("Couldn't create socket for connection.");
        return;
    }
    const CString dotted = DottedAddress(address);
    // WSAEWOULDBLOCK means the attempt is under way; OnConnect learns how it ends.
    if (!socket->Connect(dotted, UINT(port)) && GetLastError() != WSAEWOULDBLOCK)
        socket->Fail("Couldn't connect to required address " + dotted);
}

void CDCCChatSocket::OnConnect(int errorCode)
{
    if (m_ended)
        return;
    if (errorCode != 0) {
        Fail("Connection attempt failed.");
        return;
    }
    if (m_window)
        m_window->OnConnected(this);
}

void CDCCChatSocket::OnReceive(int)
{
    if (m_ended)
        return;
    std::string data(std::size_t(m_lines.Room()), '\0');
    const int got = Receive(data.data(), int(data.size()));
    if (got == SOCKET_ERROR) {
        if (GetLastError() != WSAEWOULDBLOCK)
            Fail("Failure reading data");
        return;
    }
    // Room() is above zero while the socket lives, as a full buffer ends it, so zero bytes means
    // the peer closed.
    if (got == 0) {
        OnClose(0);
        return;
    }
    std::vector<CString> lines;
    std::string reply;
    const bool fits = m_lines.Add(std::string_view(data).substr(0, std::size_t(got)), lines, reply);
    if (!reply.empty()) {
        m_out += reply;
        Flush();
    }
    // The window may close while it shows a line (a command it runs): look again each time.
    for (const CString& line : lines) {
        if (m_ended || !m_window)
            return;
        m_window->OnLine(line);
    }
    if (!fits && !m_ended)
        Fail("Too much data with no line-end; sending program doesn't appear to be compatible.");
}

void CDCCChatSocket::OnSend(int)
{
    Flush();
}

void CDCCChatSocket::OnClose(int)
{
    if (m_ended)
        return;
    // Kept in a local, since End clears m_window.
    CDCCChatWnd* window = m_window;
    End();
    if (window)
        window->OnClosed();
}

void CDCCChatSocket::SendLine(const CString& text)
{
    if (m_ended)
        return;
    m_out += text.str();
    m_out += '\n';
    Flush();
}

void CDCCChatSocket::Flush()
{
    while (!m_out.empty() && !m_ended && m_hSocket != INVALID_SOCKET) {
        const int sent = Send(m_out.data(), int(std::min<std::size_t>(m_out.size(), 65536)));
        // A full connection is no failure: the rest waits in m_out for OnSend, unless more than 1
        // MiB has piled up.
        if (sent == SOCKET_ERROR) {
            if (GetLastError() != WSAEWOULDBLOCK)
                Fail("Failure sending data");
            else if (m_out.size() > kOutLimit)
                Fail("The other end takes nothing more.");
            return;
        }
        m_out.erase(0, std::size_t(sent));
    }
}

void CDCCChatSocket::Stop()
{
    // Without a window, End skips DropSocket and nothing is reported.
    m_window = nullptr;
    End();
}

void CDCCChatSocket::Fail(const CString& text)
{
    if (m_ended)
        return;
    CDCCChatWnd* window = m_window;
    End();
    if (window)
        window->OnError(text);
}

void CDCCChatSocket::End()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_window)
        m_window->DropSocket(this);
    m_window = nullptr;
    Close();
    // Not deleted here: callers such as OnReceive still read members after End returns.
    DCCRelease::Schedule(this);
}
