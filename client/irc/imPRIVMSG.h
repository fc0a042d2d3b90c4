// A PRIVMSG from a user: a normal message or a CTCP request.
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCAddress.h"

class C_imPRIVMSG : public CIRCMessage {
public:
    static constexpr int Type = 0x1;

    explicit C_imPRIVMSG(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    IRCAddress m_address;
};
