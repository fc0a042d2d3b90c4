/*
 * Starts with no page registered and no request pending.
 */
#include "core/UserInfoReceiver.h"

UserInfoReceiver* g_userInfoPage = nullptr;
ULONGLONG g_userInfoRequestTime = 0;
