// The text of CTCP requests and replies: 0x01, the type word, a blank, the
// arguments and (normally) a closing 0x01.
#pragma once

#include "base/String.h"

// text starts with 0x01. The closing 0x01 is dropped only when it is there.
void SplitCTCP(const CString& text, CString& type, CString& args);

// The targets of the private CTCP kinds: not empty, no channel mark first
// ("@" is a private target here, unlike for normal messages).
bool IsPrivateCTCPTarget(const CString& target);
