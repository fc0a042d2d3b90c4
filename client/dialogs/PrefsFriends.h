// CPrefsFriends: the preferences window's "People" page: the friends with their levels (a friend
// can go on the notify list from here) and the idiots, the ignore list. Every change goes to the
// owning list at once.
#pragma once

#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"
#include "windows/TabListBox.h"

class CPrefsFriends : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 166;
    enum : int {
        kFriends = 1146, kAddFriend = 1147, kDeleteFriend = 1148, kChangeLevel = 1149, kLevel = 1154,
        kNotify = 1155, kIdiots = 1150, kAddIdiot = 1151, kDeleteIdiot = 1152, kIdiotInfo = 1153,
    };

    CPrefsFriends();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnFriendSelected();
    void OnIdiotSelected();
    void OnAddFriend();
    void OnDeleteFriend();
    void OnChangeLevel();
    void OnNotify();
    void OnAddIdiot();
    void OnDeleteIdiot();
    void OnIdiotInfo();

    DECLARE_MESSAGE_MAP()

private:
    void FillFriends(bool selectLast = false);
    void FillIdiots(bool selectLast = false);

    CHelpButton m_help;
    CTabListBox m_friends;
    CTabListBox m_idiots;
    int m_level = 1;
};
