// CWelcome5: the first-run wizard's last page: the user's three registered nicknames with their
// passwords, and registered channels with theirs, added one at a time.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class CWelcome5 : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 201;
    enum : int { kNick1 = 1225, kChannel = 1231, kChannelPassword = 1232, kAdd = 1080 };  // nick i 1225 + 2i, password next
    static constexpr int kMaxNickname = 30;

    CWelcome5();

    BOOL OnSetActive() override;

    CString m_channel;
    CString m_channelPassword;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnAdd();

    DECLARE_MESSAGE_MAP()
};
