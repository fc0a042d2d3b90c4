// CDCCWnd: the window of one file transfer that the client itself writes or sends. It shows the
// bytes read or sent (and acknowledged), the file's size, the rate and time left, the outcome,
// and a progress bar; its switch-bar button shows the progress too. Closing it cancels the
// transfer. The window and its socket know each other until the transfer ends: then the socket
// lets go of the window (DropSockets) and releases itself.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "dcc/TransferRate.h"
#include "gfx/Font.h"
#include "windows/PlumWnd.h"

#include <memory>

class CDCCDataSocket;
class CDCCListenSocket;
class CDCCReadSocket;
class CProgressCtrl;

class CDCCWnd : public CPlumWnd {
public:
    static constexpr UINT ProgressId = 123;
    // The progress bar's range: any size fits it.
    static constexpr int ProgressRange = 10000;

    // A receive, read by the socket.
    CDCCWnd(ULONGLONG total, CDCCReadSocket* reader, const CString& nick, const CString& path);
    // A send, waiting on the listening socket.
    CDCCWnd(ULONGLONG total, CDCCListenSocket* listener, const CString& nick, const CString& path);
    ~CDCCWnd() override;

    using CMDIChildWnd::Create;
    // Opens the window, shown, titled with the file's name and the peer's nick.
    virtual BOOL Create();

    CString GetClassWord() const override { return "CDCCWnd"; }
    // The listening port while a send still waits for its peer; -1 otherwise.
    int GetDCCId() const override;

    // Progress reports of the sockets.
    void SetSendProgress(ULONGLONG sent, ULONGLONG acknowledged);
    void SetReceived(ULONGLONG received);
    void MarkConnected();
    void SetDataSocket(CDCCDataSocket* socket);
    // The transfer ended well ("Completed OK"); a second report changes nothing.
    void Complete();
    // The transfer failed: the text is shown in red, also after "Completed OK".
    void Error(const CString& text);
    // The transfer's socket has ended: the window no longer reaches it.
    void DropSockets();

    // A peer asks to start this send at a position: TRUE when it may (a send whose peer has not
    // connected yet, asked by its own peer, for a position within the file).
    BOOL AcceptResume(const CString& nick, ULONGLONG position);
    // The listening port of a send that still waits; a bug report otherwise.
    int GetSocketPort() const;

    BOOL IsReceiving() const { return m_receiving; }
    BOOL IsFinished() const { return m_finished; }
    const CString& GetStatus() const { return m_status; }
    const CString& GetNick() const { return m_nick; }
    const CString& GetPath() const { return m_path; }
    ULONGLONG GetDone() const { return m_done; }
    ULONGLONG GetAcknowledged() const { return m_acknowledged; }
    ULONGLONG GetTotal() const { return m_total; }
    LONGLONG GetRate() const { return m_rate.Get(); }
    // What the window shows in its rate line: "Stalled", "Time left: ..." or nothing.
    CString RateLine() const;
    CProgressCtrl* GetProgress() const { return m_progress.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Sample();
    void ShowProgress(ULONGLONG value);
    // Ends the window's part in a transfer that is still running: the user closed it.
    void CancelTransfer();

    CString m_nick;
    CString m_path;
    BOOL m_receiving;
    BOOL m_receiveStarted = FALSE;
    CDCCReadSocket* m_reader = nullptr;
    BOOL m_sendConnected = FALSE;
    CDCCDataSocket* m_data = nullptr;
    CDCCListenSocket* m_listener = nullptr;
    BOOL m_finished = FALSE;
    CString m_status;
    ULONGLONG m_done = 0;
    ULONGLONG m_acknowledged = 0;
    ULONGLONG m_total;
    TransferRate m_rate;
    std::unique_ptr<CProgressCtrl> m_progress;
    CFont m_font;
    int m_lineHeight = 13;
    int m_columnWidth = 150;
};
