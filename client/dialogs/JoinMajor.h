// CJoinMajor: the join window's "Help channels" page: the category file's categories, their
// subcategories and channels, each list filled from the choice in the one before. When the file
// could not be read the page says why in place of the lists.
#pragma once

#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"
#include "windows/IconList.h"

class CJoinMajor : public CPropertyPage {
public:
    static constexpr int kCategories = 1181;
    static constexpr int kSubcategories = 1182;
    static constexpr int kChannels = 1183;
    static constexpr int kAdd = 1080;
    static constexpr int kWho = 1178;
    static constexpr int kJoin = 1179;
    static constexpr int kProblem = 1184;

    CJoinMajor();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCategory();
    void OnSubcategory();
    void OnChannel();
    void OnAdd();
    void OnWho();
    void OnJoin();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();
    // The selected channel's name; empty for none.
    CString Selected();

    CHelpButton m_help;
    CIconList m_categories;
    CIconList m_subcategories;
    CIconList m_channels;
};
