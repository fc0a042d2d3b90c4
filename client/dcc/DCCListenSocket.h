// CDCCListenSocket: the send side of a DCC SEND offer before the peer connects. It listens on a
// free port, bound to the user's own address, for the one connection the offer invites; that
// connection gets a data socket that streams the file. A peer's RESUME, accepted before it
// connects, moves where the send starts.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "net/AsyncSocket.h"

class CDCCWnd;

class CDCCListenSocket : public CAsyncSocket {
public:
    // Opens the file to learn its length, listens, then opens the transfer window. Throws the
    // text of what failed ("It wasn't possible to open the given file." and the like); nothing
    // is left behind then, and nothing should be announced.
    CDCCListenSocket(const CString& nick, const CString& path);
    ~CDCCListenSocket() override;

    // The local port the offer announces.
    int GetPort();
    ULONGLONG GetLength() const { return m_length; }
    CDCCWnd* GetWindow() const { return m_window; }
    void SetResumePosition(ULONGLONG position) { m_resumePosition = position; }
    ULONGLONG GetResumePosition() const { return m_resumePosition; }

    // The window closed before the peer came: no more connections are taken.
    void Stop();

    void OnAccept(int errorCode) override;

private:
    // One connection served or refused: the socket goes.
    void Finish();

    CString m_path;
    CDCCWnd* m_window = nullptr;
    ULONGLONG m_resumePosition = 0;
    ULONGLONG m_length = 0;
    int m_port = 0;
    bool m_finished = false;
};
