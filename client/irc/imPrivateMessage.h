// A message to the user.
#pragma once

#include "irc/imNormalPM.h"

class C_imPrivateMessage : public C_imNormalPM {
public:
    static constexpr int Type = 0x10101;

    explicit C_imPrivateMessage(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);
};
