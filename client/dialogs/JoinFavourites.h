// CJoinFavourites: the join window's "Favourite channels" page: the favourites with their auto-join
// switch and last topic, added, deleted, switched and joined from here.
#pragma once

#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"
#include "windows/TabListBox.h"

class CJoinFavourites : public CPropertyPage {
public:
    static constexpr int kList = 1180;
    static constexpr int kAdd = 1080;
    static constexpr int kDelete = 1081;
    static constexpr int kToggle = 1177;
    static constexpr int kWho = 1178;
    static constexpr int kJoin = 1179;

    CJoinFavourites();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSelChange();
    void OnAdd();
    void OnDelete();
    void OnToggle();
    void OnWho();
    void OnJoin();

    DECLARE_MESSAGE_MAP()

private:
    void Refill();
    void UpdateButtons();

    CHelpButton m_help;
    CTabListBox m_list;
};
