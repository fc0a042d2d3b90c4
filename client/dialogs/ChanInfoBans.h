// CChanInfoBans: the ban-list page of the channel-information window. It lists the channel's
// bans as the server reports them (367, ended by 368) and lets an operator add, delete and clear
// them with /mode lines; the list marks its own changes as not verified.
#pragma once

#include "base/String.h"
#include "ui/ListBox.h"
#include "ui/PropertyPage.h"

#include <vector>

class CChanInfoBans : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 191;
    enum : int { kList = 1201, kAdd = 1080, kDelete = 1081, kClear = 1082 };
    static constexpr UINT_PTR kAnswerTimer = 1;
    static constexpr UINT kAnswerMs = 20000;
    // A server that sends more bans than this has the rest left out of the list.
    static constexpr int kMaxBans = 10000;

    CChanInfoBans(const CString& channel, bool mayEdit);
    ~CChanInfoBans() override;

    // The /mode lines that clear these masks: three masks a line, as many "b" as masks.
    static std::vector<CString> ClearLines(const CString& channel, const std::vector<CString>& masks);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnAdd();
    void OnDelete();
    void OnClearList();
    void UpdateDeleteButton();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Run(const CString& line);
    void EndOfList();
    void DropSubscriptions();

    CListBox m_list;
    CString m_channel;
    bool m_mayEdit;
};
