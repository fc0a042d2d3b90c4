// CNetworkControl: the one object through which the client talks to the IRC
// server. It owns the hidden network window (which owns the server socket),
// the notification tree and the connection log. Every received line passes
// through HandleLine; every message, received or made locally, through
// Dispatch.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "core/ConnectionLog.h"

#include <memory>

class CIRCMessage;
class CNetworkWnd;
class CWnd;
class IRCNotifyList;
class IRCNotifyRequest;

class CNetworkControl {
public:
    // Subscriptions of the main window, made by RegisterMainWindow.
    static constexpr int MainWindowPriority = -10000;
    static constexpr int NamesReplyPriority = 30000;
    // The ignore list sees private traffic before anyone else.
    static constexpr int IgnoreListPriority = 31000;

    // Makes itself the global g_networkControl, creates the network window
    // and the notification tree, reads "Logging" ("Misc") and opens the
    // connection log when it is on.
    CNetworkControl();
    virtual ~CNetworkControl();
    CNetworkControl(const CNetworkControl&) = delete;
    CNetworkControl& operator=(const CNetworkControl&) = delete;

    // Creates the hidden window "Network Subsystem Linkage" and records its
    // handle in the global state record.
    virtual BOOL CreateLinkWindow();

    // One received line, without its line end.
    void HandleLine(CString line);
    // Starts the delivery of a heap message, which the delivery frees.
    void Dispatch(CIRCMessage* message);
    // Copies the request into the tree and frees the given one; the new id.
    int AddRequest(IRCNotifyRequest* request);
    void RemoveRequest(int id);
    void RemoveWindowRequests(CWnd* window);
    // The catch-all subscriber, with its default subscriptions (and the
    // ignore list's, which the main window hands on to the ignore list).
    void RegisterMainWindow(CWnd* main);
    CString TypeName(int code) const;

    CNetworkWnd* GetNetworkWnd() const { return m_networkWnd.get(); }
    HWND GetMainWindow() const { return m_mainWindow; }
    IRCNotifyList& GetTree() { return *m_tree; }
    ConnectionLog& GetLog() { return m_log; }
    BOOL IsLogging() const { return m_log.IsOpen(); }

    // The services version the server announced in its version reply ("dal"
    // and a number), 0 for other servers.
    int m_servicesVersion = 0;

private:
    void Answer(const CString& ping);

    HWND m_mainWindow = nullptr;
    std::unique_ptr<IRCNotifyList> m_tree;
    std::unique_ptr<CNetworkWnd> m_networkWnd;
    ConnectionLog m_log;
};

// The client's one network control; null before start-up made it and after exit.
extern CNetworkControl* g_networkControl;
