// CSchemePageUsage: the scheme editor's page for the usage rules: which
// windows (all channels, all private chats, or listed channels, nicks or
// built-in windows) and which servers the scheme applies to. Every change
// goes straight into the working copy.
#pragma once

#include "ui/PropertyPage.h"

class CSchemePageUsage : public CPropertyPage {
public:
    CSchemePageUsage();

protected:
    BOOL OnInitDialog() override;
    void OnModeClicked(UINT id);
    void OnModeTextChange(UINT id);
    void OnAllServers();
    void OnSomeServers();
    void OnServerTextChange();

    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void EnableModeBox(int mode, bool focus);
    void Changed();

    bool m_filling = false;
};
