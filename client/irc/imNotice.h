// A NOTICE from a user (the sender holds "@").
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCAddress.h"

class C_imNotice : public CIRCMessage {
public:
    static constexpr int Type = 0x3;

    explicit C_imNotice(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    IRCAddress m_address;
};
