// CPrefsMisc: the preferences window's "Misc." page: the names list's double-click command,
// censorship and display switches, and the notify list.
#pragma once

#include "ui/ListBox.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsMisc : public CPropertyPage {
public:
    static constexpr int kDoubleClick = 1217;
    static constexpr int kSkipXRated = 1218;
    static constexpr int kSynthItalics = 1235;  // to kMuck, the display switches
    static constexpr int kMuck = 1240;
    static constexpr int kNotifyList = 1219;
    static constexpr int kAdd = 1220;
    static constexpr int kDelete = 1221;
    static constexpr int kShowPeople = 1222;

    CPrefsMisc();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnChange();
    void OnChangeRange(UINT id);
    void OnSelChange();
    void OnAdd();
    void OnDelete();
    void OnShowPeople();

    DECLARE_MESSAGE_MAP()

private:
    void Exchange(CDataExchange* dx);
    void FillNotifyList();

    CHelpButton m_help;
    CListBox m_notify;
    BOOL m_exchanging = FALSE;
};
