// CWelcome4: the first-run wizard's question whether the user has registered nicknames and
// channels to enter: "No, I'm done" finishes here, "Yes" goes on to the last page.
#pragma once

#include "ui/PropertyPage.h"

class CWelcome4 : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 200;
    enum : int { kDone = 1224, kMore = 1223 };

    CWelcome4();

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    int m_more = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnDone();
    void OnMore();

    DECLARE_MESSAGE_MAP()

private:
    void Buttons(bool more);
};
