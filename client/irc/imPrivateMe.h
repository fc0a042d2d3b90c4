// An action ("/me") sent to the user.
#pragma once

#include "irc/CTCPText.h"
#include "irc/imCTCPMessage.h"

class C_imPrivateMe : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x10201;

    explicit C_imPrivateMe(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base, const CTCPView& ctcp);
};
