// CNickInfoNickserv: the NickServ page of the nick-information window. It asks NickServ for the
// nick's INFO and shows its registration; for the user's own registered nick in use (a nick slot
// with its password) it lets the user set the web site, nick kill and memo forwarding, and change
// the password. INFO ends at its end line or a quiet spell (bots that send none); a password
// change ends at NickServ's answer or the 20-second time-out.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class CNickInfoNickserv : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 153;
    enum : int {
        kSetUrl = 3, kSetKill = 4, kSetForward = 5, kChangePassword = 6,
        kUrl = 1115, kKillOff = 1116, kKillOn = 1117, kForwardNick = 1118, kForward = 1119,
        kSeenAddress = 1120, kSeenTime = 1121, kRegistered = 1122, kStatus = 1123, kGo = 1178,
    };
    enum : UINT_PTR { kQuietTimer = 1, kPasswordTimer = 2 };
    static constexpr UINT kQuietMs = 3000;
    static constexpr UINT kAnswerMs = 20000;

    explicit CNickInfoNickserv(const CString& nick);
    ~CNickInfoNickserv() override;

    // The page's reading of one NickServ notice (as received): true when the page took it,
    // false when it belongs to no answer the page knows and goes on to the main window.
    bool TakeNotice(const CString& text);
    // A password change waits for NickServ's answer (at most kAnswerMs).
    bool ChangingPassword() const { return m_changingPassword; }

protected:
    BOOL OnInitDialog() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnSetUrl();
    void OnSetKill();
    void OnSetForward();
    void OnChangePassword();
    void OnGoUrl();
    void OnForwardChange();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Subscribe();
    void DropSubscriptions();
    void ReadControls();
    void WriteControls();
    void EndOfInfo();
    void Enable(int id, BOOL on);

    CString m_forwardNick, m_url, m_seenAddress, m_seenTime, m_registered;
    CString m_status = "(Please wait)";
    int m_kill = -1;
    int m_forward = 0;
    CString m_nick;
    CString m_newPassword;
    bool m_infoRunning = false;
    bool m_changingPassword = false;
};
