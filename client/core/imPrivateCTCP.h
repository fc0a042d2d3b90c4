// A CTCP request to the user other than an action or a DCC offer.
#pragma once

#include "core/imCTCPMessage.h"

class C_imPrivateCTCP : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x30201;

    explicit C_imPrivateCTCP(C_imCTCPMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imCTCPMessage& parent);
};
