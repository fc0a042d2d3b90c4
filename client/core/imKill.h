// We were killed off the network.
#pragma once

#include "core/IRCMessage.h"

class C_imKill : public CIRCMessage {
public:
    static constexpr int Type = 0xA;

    explicit C_imKill(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;

    CString m_reason;
    CString m_killer;
};
