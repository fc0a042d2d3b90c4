// We were killed off the network.
#pragma once

#include "irc/IRCMessage.h"

class C_imKill : public CIRCMessage {
public:
    static constexpr int Type = 0xA;

    explicit C_imKill(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_reason;
    CString m_killer;
};
