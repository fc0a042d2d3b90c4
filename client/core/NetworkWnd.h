// CNetworkWnd: the hidden window "Network Subsystem Linkage" that receives the
// client's private messages about the server (UM_Connect ... UM_ReceivedLine)
// and owns the server socket. All of it runs on the GUI thread; a handler may
// run inside another one (a PING answer is sent from inside UM_ReceivedLine).
#pragma once

#include "base/String.h"
#include "core/PrivateMessages.h"
#include "ui/Wnd.h"

#include <deque>
#include <memory>
#include <vector>

class CIRCClientSocket;
class CNetworkControl;

class CNetworkWnd : public CWnd {
public:
    // The server socket's lines of one read, in order: a heap std::vector<CString> in wParam,
    // which the handler frees. One message per read instead of one per line keeps the queue's
    // cost per line low. The lines join the queue of received lines behind those already
    // there, and are handled as UM_ReceivedLine handles one.
    static constexpr UINT UM_ReceivedLines = UM_ReceivedLine + 1;

    explicit CNetworkWnd(CNetworkControl* control);
    ~CNetworkWnd() override;

    // Drops the connection or attempt: the socket's close handling runs (a
    // Disconnect message when registered), and a fresh socket stands ready.
    void CloseSocket();
    // Handles every line received so far, in order: those queued and those still posted.
    void HandleReceivedLines();

    CIRCClientSocket* GetSocket() const { return m_socket.get(); }
    BOOL IsSocketCreated() const { return m_socketCreated; }

protected:
    LRESULT OnConnectRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnAddNotifyRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoveNotifyRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoveWindowRequests(WPARAM wParam, LPARAM lParam);
    LRESULT OnSendLine(WPARAM wParam, LPARAM lParam);
    LRESULT OnDispatchMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMainWindow(WPARAM wParam, LPARAM lParam);
    LRESULT OnResetSocket(WPARAM wParam, LPARAM lParam);
    LRESULT OnReceivedLine(WPARAM wParam, LPARAM lParam);
    LRESULT OnReceivedLines(WPARAM wParam, LPARAM lParam);
    LRESULT OnFreeRetired(WPARAM wParam, LPARAM lParam);
    LRESULT OnResumeLines(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The one send path: cut to one protocol line, logged, queued on the socket.
    void Send(const CString& line);
    LRESULT Connect(UINT port, const CString& server);
    // Runs the old socket's close handling with the code of a dropped socket
    // and puts a fresh one in its place; the old object is freed from the
    // loop, since its own notification may be what got us here.
    void ReplaceSocket();
    // Handles queued lines from the front until none is left. A handler that runs a nested
    // loop (a box, a dialog) lets that loop go on with the next line, so every line is
    // handled once and in the order received.
    void HandleQueuedLines();

    CNetworkControl* m_control;
    std::unique_ptr<CIRCClientSocket> m_socket;
    std::vector<std::unique_ptr<CIRCClientSocket>> m_retired;
    std::deque<CString> m_received;
    BOOL m_socketCreated = FALSE;
    BOOL m_resumePosted = FALSE;  // a UM_ResumeLines waits in the queue
};
