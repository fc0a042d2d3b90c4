/*
 * Opens the ident port and hands each accepted connection to a CIdentSocket, which frees itself
 * later. Start publishes the listener in g_identListener only once it is listening, and deleting
 * the listener also closes the queries still open.
 */
#include "core/IdentListener.h"

#include "core/CurrentOutput.h"
#include "core/IdentSocket.h"
#include "irc/MessagePrefs.h"
#include "core/ReportBug.h"

CIdentListener* g_identListener = nullptr;

namespace {

// The user learns once per run that servers will see no ident answer.
bool g_toldUnavailable = false;

}  // namespace

CIdentListener* CIdentListener::Start(const CString& localAddress)
{
    if (localAddress.IsEmpty()) {
        ReportBug("IdentListener", 18);
        return nullptr;
    }
    auto* listener = new CIdentListener;
    if (!listener->Create(Port, SOCK_STREAM, FD_ACCEPT, localAddress)) {
        delete listener;
        if (!g_toldUnavailable) {
            g_toldUnavailable = true;
            CString note;
            note.Format("%s- The ident responder cannot listen on port %u (the port is taken or needs more rights); "
                        "servers that ask will get no ident answer.",
                        MessageColour(13), Port);
            WriteToCurrentOutput(note);
        }
        return nullptr;
    }
    if (!listener->Listen(5)) {
        ReportBug("IdentListener", 25);
        delete listener;
        return nullptr;
    }
    g_identListener = listener;
    return listener;
}

CIdentListener::~CIdentListener()
{
    // A listener that failed in Start is deleted too and must not clear the pointer to another
    // one.
    if (g_identListener == this)
        g_identListener = nullptr;
    CIdentSocket::CloseAll();
}

void CIdentListener::OnAccept(int)
{
    auto* connection = new CIdentSocket;
    if (!Accept(*connection)) {
        // The error is read before the delete, which could overwrite it.
        const int error = GetLastError();
        delete connection;
        m_backoff.Failed(error);
        return;
    }
    // The new socket has already counted itself in its constructor, so with five open the sixth
    // makes the count 6 and is refused.
    if (CIdentSocket::GetOpenCount() > MaxConnections) {
        delete connection;
        return;
    }
    connection->Accepted();
}
