// Where another client's "Your Info" text goes: the user-info page of the
// nick-information window, while it is open. The page registers itself in
// g_userInfoPage and records when the user asked in g_userInfoRequestTime.
#pragma once

#include "base/Int64.h"
#include "base/String.h"

class UserInfoReceiver {
public:
    static constexpr int FieldCount = 6;

    // The six texts in the order the page shows them; the page refreshes its controls.
    virtual void SetUserInfo(const CString (&fields)[FieldCount]) = 0;

protected:
    ~UserInfoReceiver() = default;
};

// The open user-info page, null when none is open.
extern UserInfoReceiver* g_userInfoPage;
// The tick count at which the user last asked someone for user information;
// 0 when no request is pending.
extern ULONGLONG g_userInfoRequestTime;
