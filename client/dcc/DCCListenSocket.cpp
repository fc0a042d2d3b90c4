/*
 * Offers one file on a listening port and hands the first connection over to a data socket. The
 * constructor measures the file, listens and opens the transfer window. OnAccept then creates the
 * data socket, passes it to the window and starts it. Success, failure and Stop all end in Finish,
 * which closes the listener and schedules it with DCCRelease instead of deleting it on the spot.
 */
#include "dcc/DCCListenSocket.h"

#include "base/File.h"
#include "core/GlobalState.h"
#include "dcc/DCCDataSocket.h"
#include "dcc/DCCRelease.h"
#include "dcc/DCCWnd.h"
#include "net/NameLookup.h"

namespace {

// The own address for offers when the server connection has not recorded one: the host's first
// address by its name.
void FillOwnAddress()
{
    if (!g_state.localAddress.IsEmpty())
        return;
    char name[129] = {};
    if (gethostname(name, 128) != 0)
        return;
    HostEntry entry;
    if (GetHostByName(name, entry) && !entry.addresses.empty())
        g_state.localAddress = inet_ntoa(entry.addresses[0]);
}

}  // namespace

CDCCListenSocket::CDCCListenSocket(const CString& nick, const CString& path) : m_path(path)
{
    {
        // The inner scope closes the file again before listening starts; OnAccept later passes on
        // only the path.
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            throw CString("It wasn't possible to open the given file.");
        try {
            m_length = file.GetLength();
        } catch (CFileException* e) {
            e->Delete();
            throw CString("It wasn't possible to open the given file.");
        }
    }
    const CString& own = g_state.localAddress;
    // Port 0 lets the system pick a free one, which GetSockName reads back below for the offer.
    if (!Create(0, SOCK_STREAM, FD_ACCEPT | FD_CLOSE, own.IsEmpty() ? nullptr : own.c_str()))
        throw CString("It wasn't possible to create a DCC listening socket.");
    if (!Listen(5))
        throw CString("It wasn't possible to set a DCC socket to listening for connections.");
    FillOwnAddress();
    CString address;
    UINT port = 0;
    if (GetSockName(address, port))
        m_port = int(port);
    auto* window = new CDCCWnd(m_length, this, nick, path);
    if (window->Create())
        m_window = window;
}

CDCCListenSocket::~CDCCListenSocket() = default;

int CDCCListenSocket::GetPort()
{
    return m_port;
}

void CDCCListenSocket::Stop()
{
    m_window = nullptr;
    Finish();
}

void CDCCListenSocket::Finish()
{
    if (m_finished)
        return;
    // Set first, so that a repeated Stop or a late accept returns early and the socket is
    // scheduled only once.
    m_finished = true;
    Close();
    DCCRelease::Schedule(this);
}

void CDCCListenSocket::OnAccept(int)
{
    if (m_finished)
        return;
    // From here on the window is reached through the local copy; the listener itself lets go of
    // it.
    CDCCWnd* window = m_window;
    m_window = nullptr;
    CString error;
    CDCCDataSocket* data = CDCCDataSocket::Open(m_path, window, m_resumePosition, error);
    if (!data) {
        if (window)
            window->Error(error);
        Finish();
        return;
    }
    // The accepted connection takes the listener's notification kinds: it needs its own.
    if (!Accept(*data) || !data->AsyncSelect(FD_READ | FD_WRITE | FD_CLOSE)) {
        delete data;
        if (window)
            window->Error("Failed to accept connection request");
        Finish();
        return;
    }
    if (window)
        window->SetDataSocket(data);
    Finish();
    // Started last, when the window already knows the data socket and the listener is closed.
    data->Start();
}
