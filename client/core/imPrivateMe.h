// An action ("/me") sent to the user.
#pragma once

#include "core/imCTCPMessage.h"

class C_imPrivateMe : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x10201;

    explicit C_imPrivateMe(C_imCTCPMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imCTCPMessage& parent);
};
