// A change of a user seen everywhere: nick change, quit, user mode.
#pragma once

#include "core/IRCMessage.h"
#include "core/IRCAddress.h"

class C_imGlobalEvent : public CIRCMessage {
public:
    static constexpr int Type = 0x4;

    explicit C_imGlobalEvent(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;

    IRCAddress m_address;
};
