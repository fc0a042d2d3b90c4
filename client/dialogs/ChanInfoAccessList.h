// CChanInfoAccessList: one of the channel-information window's ChanServ list pages (AOP, SOP,
// AKICK; CChanInfoAOPs and its sisters name them). Each time the page shows it asks ChanServ for
// the list; the user adds (a nick that NickServ knows as registered, or a mask) and deletes
// entries. Every wait ends: at its end text, a refusal, a quiet spell (lists and nick INFO
// that have no end line) or the 20-second time-out, and the buttons come back.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"
#include "windows/TabListBox.h"

#include <vector>

class CChanInfoAccessList : public CPropertyPage {
public:
    enum class Kind { aop, sop, akick };
    enum : int { kAdd = 1080, kDelete = 1081, kNickList = 1175, kMaskList = 1200 };
    static constexpr UINT kAopTemplate = 188, kSopTemplate = 189, kAkickTemplate = 190;
    enum : UINT_PTR { kAnswerTimer = 1, kQuietTimer = 2 };
    static constexpr UINT kAnswerMs = 20000;
    static constexpr UINT kQuietMs = 3000;
    // A list longer than this keeps its first entries.
    static constexpr int kMaxEntries = 10000;

    enum class State { inactive, listing, idle, checking, adding, deleting };

    CChanInfoAccessList(Kind kind, const CString& channel, bool mayEdit);
    ~CChanInfoAccessList() override;

    // The list's control id.
    int ListId() const { return m_kind == Kind::akick ? kMaskList : kNickList; }
    State GetState() const { return m_state; }

    // The page's reading of one notice from NickServ or ChanServ (the sender's nick and its
    // text as received): true when the page took it, false when it goes on to the main window.
    bool TakeNotice(const CString& senderNick, const CString& text);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnAdd();
    void OnDelete();
    void UpdateDeleteButton();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString Word() const;
    void Subscribe(const char* bot);
    void DropSubscriptions();
    // Starts a wait: the state, the time-out, the buttons.
    void Wait(State state);
    // Ends whatever wait there is; the page is idle.
    void EndWait();
    // The nick check is over: ADD when NickServ showed the nick registered, else the box.
    void EndCheck();
    void AddEntry(const CString& key, const CString& rest, bool select);
    bool TakeListLine(const CString& text);
    bool TakeNickServ(const CString& text);

    CTabListBox m_list;
    Kind m_kind;
    CString m_channel;
    CString m_pending;
    bool m_mayEdit;
    State m_state = State::inactive;
    // The bot's list came with column heads ("Number  Mask"): its rows are read by column.
    bool m_columns = false;
    // NickServ's INFO for the pending nick had its "Registered" line.
    bool m_registered = false;
    // The key of each entry (nick or mask, uncut), by the entry's item data.
    std::vector<CString> m_keys;
};
