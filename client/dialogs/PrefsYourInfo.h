// CPrefsYourInfo: the preferences window's "Your info" page: the optional identity texts the
// client gives to anyone who asks, the user name and the default quit message.
#pragma once

#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsYourInfo : public CPropertyPage {
public:
    static constexpr int kTagline = 1022;  // to kQuitMessage, in the order of the fields
    static constexpr int kUsername = 1029;
    static constexpr int kQuitMessage = 1030;

    CPrefsYourInfo();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnEditChange(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    CHelpButton m_help;
    BOOL m_initialised = FALSE;
};
