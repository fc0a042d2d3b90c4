// A notice to the user (an empty target counts as one).
#pragma once

#include "core/imNormalNotice.h"

class C_imPrivateNotice : public C_imNormalNotice {
public:
    static constexpr int Type = 0x10103;

    explicit C_imPrivateNotice(C_imNormalNotice&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imNormalNotice& parent);
};
