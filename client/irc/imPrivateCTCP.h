// A CTCP request to the user other than an action or a DCC offer.
#pragma once

#include "irc/CTCPText.h"
#include "irc/imCTCPMessage.h"

class C_imPrivateCTCP : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x30201;

    explicit C_imPrivateCTCP(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base, const CTCPView& ctcp);
};
