// The nickname a registration starts with. A newcomer who has set none still gets one, made
// from the login name the way ./run makes it, so that NICK is never sent empty.
#pragma once

#include "base/String.h"

// The letters, digits, "-" and "_" of the login name, from its first letter on, at most nine
// characters; "newcomer" when nothing is left.
CString LoginNickname(const CString& loginName);

// The first nickname of the settings; when it is empty, the login name's nickname.
CString RegistrationNick();

// Whether the settings hold no first nickname, so that RegistrationNick made one.
bool NicknameMissing();
