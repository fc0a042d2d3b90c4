// An open user-info page that keeps the fields it was given.
#pragma once

#include "core/UserInfoReceiver.h"

#include <vector>

class RecordingUserInfoPage : public UserInfoReceiver {
public:
    RecordingUserInfoPage() { g_userInfoPage = this; }
    ~RecordingUserInfoPage() { g_userInfoPage = nullptr; }
    void SetUserInfo(const CString (&fields)[FieldCount]) override { received.assign(fields, fields + FieldCount); }
    std::vector<CString> received;
};
