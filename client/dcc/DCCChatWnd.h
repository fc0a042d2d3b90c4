// CDCCChatWnd: the window of a DCC chat or a telnet session: a text pane for what both sides
// say and an input line, enabled while the connection stands. A line that starts with "/" runs
// as a command (with the partner as the nick), except "/me", which goes to the partner as an
// action. The window lives on with its text after the connection ends, until the user closes it.
#pragma once

#include "base/String.h"
#include "windows/PlumWnd.h"

#include <memory>

class CDCCChatListenSocket;
class CDCCChatSocket;
class CInputWnd;
class COutputWnd;

class CDCCChatWnd : public CPlumWnd {
public:
    // telnetPort: 0 for a DCC chat; the server's port for a telnet session.
    CDCCChatWnd(const CString& name, int telnetPort);
    ~CDCCChatWnd() override;

    using CMDIChildWnd::Create;
    // Opens the window, shown, titled "name - DCC Chat" or "name port - Telnet".
    virtual BOOL Create();

    CString GetClassWord() const override { return "CDCCChatWnd"; }
    CString GetWindowName() const override { return m_name; }
    COutputWnd* GetPane() const { return m_pane.get(); }
    CInputWnd* GetInput() const { return m_input.get(); }
    BOOL IsConnected() const { return m_connected; }
    int GetTelnetPort() const { return m_telnetPort; }

    void SetListener(CDCCChatListenSocket* listener) { m_listener = listener; }
    void SetSocket(CDCCChatSocket* socket) { m_socket = socket; }
    // The sockets tell the window when they go.
    void DropListener() { m_listener = nullptr; }
    void DropSocket(CDCCChatSocket* socket);

    // Reports of the sockets.
    void OnConnected(CDCCChatSocket* socket);
    void OnLine(const CString& text);
    void OnError(const CString& text);
    void OnClosed();
    // "- " and the text, in the colour of the preference slot.
    void ShowNote(int slot, const CString& text);

    // What Enter does with a line typed into the input line.
    void RunLine(const CString& text);

    // Whether a line is an action: "/me" alone or followed by a blank. The text of the action
    // (after "/me") goes to action.
    static bool IsMe(const CString& text, CString& action);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* oldWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnRButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Show(const CString& line);
    void EnableInput(BOOL enable);

    CString m_name;
    int m_telnetPort;
    std::unique_ptr<COutputWnd> m_pane;
    std::unique_ptr<CInputWnd> m_input;
    CDCCChatListenSocket* m_listener = nullptr;
    CDCCChatSocket* m_socket = nullptr;
    BOOL m_connected = FALSE;
};
