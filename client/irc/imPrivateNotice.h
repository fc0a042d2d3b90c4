// A notice to the user (an empty target counts as one).
#pragma once

#include "irc/imNormalNotice.h"

class C_imPrivateNotice : public C_imNormalNotice {
public:
    static constexpr int Type = 0x10103;

    explicit C_imPrivateNotice(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);
};
