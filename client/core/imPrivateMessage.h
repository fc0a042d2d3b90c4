// A message to the user.
#pragma once

#include "core/imNormalPM.h"

class C_imPrivateMessage : public C_imNormalPM {
public:
    static constexpr int Type = 0x10101;

    explicit C_imPrivateMessage(C_imNormalPM&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imNormalPM& parent);
};
