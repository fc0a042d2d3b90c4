// The friends list belongs to the dialogs layer; it tells the core how much a
// sender is trusted through the lookup it installs here.
#pragma once

#include "base/String.h"

// Gives the level of the first friend whose mask matches "nick!user@host", 0 for none.
using FriendLevelLookup = int (*)(const CString& address);

// Installs the friends list's lookup; null removes it.
void SetFriendLevelLookup(FriendLevelLookup lookup);
// 0 while no friends list is installed.
int FriendLevel(const CString& address);
