// The text of CTCP requests and replies: 0x01, the type word, a blank, the
// arguments and (normally) a closing 0x01.
#pragma once

#include "base/String.h"

#include <string_view>

// Type and arguments as views into the text they came from.
struct CTCPView {
    std::string_view type;
    std::string_view args;
};

// text starts with 0x01. The closing 0x01 is dropped only when it is there.
CTCPView ViewCTCP(const CString& text);
void SplitCTCP(const CString& text, CString& type, CString& args);

// The targets of the private CTCP kinds: not empty, no channel mark first
// ("@" is a private target here, unlike for normal messages).
bool IsPrivateCTCPTarget(const CString& target);

// Equal to an ASCII word without regard to case.
bool EqualsWordNoCase(std::string_view text, std::string_view word);
