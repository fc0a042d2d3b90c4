// CMessageWnd: the document window of a private conversation with one other user. It shows the
// partner's messages, notices, actions, sounds, quit and away reply, follows the partner through
// nick changes, and sends what the user types to the partner, showing the user's own lines
// itself.
#pragma once

#include "irc/IRCAddress.h"
#include "windows/PlumWnd.h"

#include <memory>

class CIRCMessage;
class CInputWnd;
class COutputWnd;

class CMessageWnd : public CPlumWnd {
public:
    explicit CMessageWnd(const IRCAddress& partner);
    ~CMessageWnd() override;

    using CMDIChildWnd::Create;
    // Opens the window, not yet shown, titled with the partner's nick.
    virtual BOOL Create();
    // A window for a nick whose user and host are not known yet, shown and active (the /query
    // command's way in); null when it cannot be made.
    static CPlumWnd* Open(const CString& nick);

    CString GetClassWord() const override { return "CMessageWnd"; }
    const IRCAddress& GetPartner() const { return m_partner; }
    COutputWnd* GetPane() const { return m_pane.get(); }
    CInputWnd* GetInput() const { return m_input.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* oldWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnRButtonUp(UINT flags, CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The partner's messages, by the partner's nick.
    void Subscribe();
    void RemoveRequests();
    void UpdateTitle();
    // The line shown for a message, empty for none.
    CString Describe(CIRCMessage& message);
    void RunLine(CString text);
    void SendText(const CString& text);
    void SendAction(const CString& action);
    void SendSound(const CString& argument);
    void Show(const CString& line);

    std::unique_ptr<COutputWnd> m_pane;
    std::unique_ptr<CInputWnd> m_input;
    IRCAddress m_partner;
    int m_awayShown = 0;
    ULONGLONG m_lastSendTick = 0;  // of the first line sent since the away reply was shown; 0: none
};
