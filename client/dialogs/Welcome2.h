// CWelcome2: the first-run wizard's nickname page: the user's first nickname.
#pragma once

#include "ui/PropertyPage.h"

class CWelcome2 : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 198;
    static constexpr int kNickname = 1156;
    static constexpr int kMaxNickname = 30;

    CWelcome2();

    BOOL OnSetActive() override;
    // Keeps the user on the page until the nickname is one a server takes.
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
