// CChanInfoMain: the ChanServ page of the channel-information window. It asks ChanServ for the
// user's access (ACC, or STATUS where ChanServ has no ACC) and the channel's INFO, shows them,
// and lets a founder change the settings, the password, or become founder with the password.
// The answers are read through ServicesReplies; INFO ends at its end line, at a quiet spell
// (bots that send none) or at the 20-second time-out, so the buttons always come back.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class CChanInfoWindow;
class CIRCMessage;

class CChanInfoMain : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 180;
    enum : int {
        kDescription = 1028, kApply = 1095, kUrl = 1164, kFounder = 1165, kMakeFounder = 1166,
        kChangePassword = 1167, kModeLock = 1168, kTopicAll = 1169, kTopicSops = 1170, kTopicFounder = 1171,
        kInAll = 1172, kInAops = 1173, kIdent = 1174, kAopMemos = 1175, kRegistered = 1176, kUsed = 1177,
        kGo = 1178, kLevel = 1202,
    };
    // Window timers: the password change and the founder request (20 s each), the quiet spell
    // that ends an INFO answer without an end line.
    enum : UINT_PTR { kPasswordTimer = 1, kFounderTimer = 2, kQuietTimer = 3 };
    static constexpr UINT kAnswerMs = 20000;
    static constexpr UINT kQuietMs = 3000;

    CChanInfoMain(const CString& channel, CChanInfoWindow* owner);
    ~CChanInfoMain() override;

    int AccessLevel() const { return m_accessLevel; }

    // The page's reading of one ChanServ notice (its text as received): true when the page took
    // it, false when it belongs to no answer the page knows and goes on to the main window.
    bool TakeNotice(const CString& text);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnMakeMeFounder();
    void OnChangePassword();
    void OnApplyButton();
    void OnGoUrl();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnDescriptionChange() { m_changedDescription = 1; }
    void OnModeLockChange() { m_changedModeLock = 1; }
    void OnUrlChange() { m_changedUrl = 1; }
    void OnIdentClick() { m_changedIdent = 1; }
    void OnAopMemosClick() { m_changedAopMemos = 1; }
    void OnAllowedInClick() { m_changedAllowedIn = 1; }
    void OnTopicClick() { m_changedTopic = 1; }

    DECLARE_MESSAGE_MAP()

private:
    void SubscribeChanServ();
    void DropChanServ();
    void Identify();
    void EndOfInfo();
    bool TakeOtherInfoLine(const CString& text);
    void ShowLevel();
    void ReadControls();
    void WriteControls();
    void Enable(int id, BOOL on);

    CString m_registered;
    CString m_used;
    CString m_description;
    CString m_founder;
    int m_ident = 0;
    CString m_modeLock;
    int m_allowedIn = 0;
    CString m_url;
    int m_aopMemos = 1;
    int m_topic = 0;
    CString m_levelText = "(Please wait)";
    CString m_channel;
    int m_accessLevel = 0;
    CString m_pendingPassword;
    int m_changedDescription = 0, m_changedModeLock = 0, m_changedUrl = 0, m_changedIdent = 0, m_changedAopMemos = 0,
        m_changedAllowedIn = 0, m_changedTopic = 0;
    CChanInfoWindow* m_owner;
    int m_chanServRequest = 0;
    bool m_infoRunning = false;
    // Asked and not yet answered (a time-out leaves them set: a late answer is still taken).
    bool m_founderPending = false;
    bool m_passwordPending = false;
    bool m_askedStatus = false;
    bool m_unregistered = false;
    bool m_registerWithoutPassword = false;
};
