// CPrefsNicknames: the preferences window's "Nicks" page: the user's three nicknames, each with
// "Change..." (nick and its password), "Register..." (a short dialogue with NickServ) and
// "Info..." (a nick-information window). Registering switches to the nick, asks NickServ to
// register it and reports the outcome; the new password reaches the nick's slot only once
// NickServ says the nick is registered, so a failed try never loses the stored one. The dialogue
// ends when the page is left, without a word.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsNicknames : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 138;
    enum : int {
        kNick1 = 1003,  // the three nicks shown, 1003 to 1005
        kChange1 = 1007,  // row i's buttons: Change 1007 + 3i, Register 1008 + 3i, Info 1009 + 3i
        kRegister1 = 1008,
        kInfo1 = 1009,
        kLastButton = 1015,
    };
    enum : UINT_PTR { kAnswerTimer = 1, kRetryTimer = 2 };
    static constexpr UINT kAnswerMs = 20000;

    CPrefsNicknames();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // A registration is waiting for its answer.
    bool Registering() const { return m_registering; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnButton(UINT id);
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    enum class Wait { Nothing, NickChange, Answer };

    void Change(int row);
    void Register(int row);
    void Info(int row);
    void EnableServiceButtons(BOOL on);
    // Drops every subscription of the page, then takes the services' comings and goings and what
    // the dialogue waits for.
    void Subscribe(Wait wait);
    void DropSubscriptions();
    void AskNickServ();
    // True when the notice ends the dialogue (or is the sync notice after it) and is kept.
    bool TakeNotice(const CString& received);
    void Stop();

    CHelpButton m_help;
    bool m_registering = false;
    bool m_expectSync = false;
    bool m_unknownNotice = false;
    int m_row = 0;
    int m_retries = 0;
    CString m_pendingPassword;
};
