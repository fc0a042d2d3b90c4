// A change of a user seen everywhere: nick change, quit, user mode.
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCAddress.h"

class C_imGlobalEvent : public CIRCMessage {
public:
    static constexpr int Type = 0x4;

    explicit C_imGlobalEvent(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    IRCAddress m_address;
};
