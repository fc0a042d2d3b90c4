// CJoinAll: the join window's "All channels" page: the server's channel list, asked for with
// "Search" and kept to the channels within the people counts and, when chosen, those whose name
// or topic includes the filter text.
#pragma once

#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"
#include "windows/TabListBox.h"

class C_imServerNumeric;

class CJoinAll : public CPropertyPage {
public:
    static constexpr int kList = 1183;
    static constexpr int kAllNames = 1182;
    static constexpr int kNamesIncluding = 1184;
    static constexpr int kFilter = 1185;
    static constexpr int kMinimum = 1186;
    static constexpr int kMaximum = 1187;
    static constexpr int kSearch = 1081;
    static constexpr int kAdd = 1080;
    static constexpr int kWho = 1178;
    static constexpr int kJoin = 1179;

    CJoinAll();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // Whether the server takes "LIST >min <max *filter*".
    static BOOL RangedListSupported();
    // The list row for a 322 reply, empty when the page's rules leave the channel out.
    CString RowFor(const C_imServerNumeric& reply) const;

    int m_maximum = 1000;
    int m_minimum = 0;
    CString m_filter;
    int m_filterChoice = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSearch();
    void OnSelChange();
    void OnAdd();
    void OnWho();
    void OnJoin();
    void OnDestroy();
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void RemoveRequests();
    void UpdateButtons();

    CHelpButton m_help;
    CTabListBox m_list;
};
