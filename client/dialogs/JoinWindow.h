// CJoinWindow: the document window "Join channel", one at a time, holding the sheet of the
// channel chooser's pages: a named channel, the favourites, the help channels of the category
// file and a search of the server's channel list. Every page joins, adds to the favourites and
// asks who is in a channel; the last goes through ShowNames here. It opens where it was left
// ("~Join" among the window positions), fitted to the sheet; closing it saves the preferences.
#pragma once

#include "dialogs/JoinAll.h"
#include "dialogs/JoinFavourites.h"
#include "dialogs/JoinMajor.h"
#include "dialogs/JoinSpecific.h"
#include "ui/ListBox.h"
#include "ui/PropertySheet.h"
#include "windows/PlumWnd.h"

class CJoinWindow : public CPlumWnd {
public:
    static constexpr const char* PositionName = "~Join";
    static constexpr int kPriority = 32000;

    // Sets g_joinWindow; the destructor clears it.
    CJoinWindow();
    ~CJoinWindow() override;

    using CMDIChildWnd::Create;
    virtual BOOL Create();

    // Brings the open join window forward, or opens one (the control bar's Join button).
    static void Open();

    // "Who's there?": asks the server for the channel's names and shows them, gathered, in a
    // box once the list ends.
    void ShowNames(const CString& channel);

    CPropertySheet& GetSheet() { return m_sheet; }

    // The channel of a tab-separated list row: the text before the first tab.
    static CString RowChannel(const CString& row);
    // The channel of the list's selected row; empty when none is selected.
    static CString SelectedChannel(CListBox& list);
    // ShowNames of the open join window, for a channel that is not empty.
    static void AskWho(const CString& channel);
    // Adds the channel to the favourites and says where to find it.
    static void AddToFavourites(CWnd& owner, const CString& channel);
    // "JOIN " and the channel to the server.
    static void Join(const CString& channel);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CJoinSpecific m_specific;
    CJoinFavourites m_favourites;
    CJoinMajor m_major;
    CJoinAll m_all;
    // After the pages, so that it goes first: its list of pages must not outlive them.
    CPropertySheet m_sheet;
    CString m_names;
    int m_namesShown = 0;
};

// The join window while it exists, else null.
extern CJoinWindow* g_joinWindow;
