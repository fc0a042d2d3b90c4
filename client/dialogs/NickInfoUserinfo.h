// CNickInfoUserinfo: the "More" page of the nick-information window. It asks the nick's client
// for its user's details (a CTCP the Kestrin clients answer over their own connection) and shows
// them when they come; a nick the server does not know is shown offline. Only the page opened
// last receives the answer.
#pragma once

#include "base/String.h"
#include "core/UserInfoReceiver.h"
#include "ui/PropertyPage.h"

class CNickInfoUserinfo : public CPropertyPage, public UserInfoReceiver {
public:
    static constexpr UINT kTemplate = 187;
    enum : int { kEmail = 1024, kAge = 1025, kSex = 1026, kDescription = 1028, kName = 1075, kPlace = 1196 };

    explicit CNickInfoUserinfo(const CString& nick);
    ~CNickInfoUserinfo() override;

    // Age, description, email, name, place and sex, in this order.
    void SetUserInfo(const CString (&fields)[FieldCount]) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Forget();

    CString m_nick;
};
