// A PRIVMSG from a user: a normal message or a CTCP request.
#pragma once

#include "core/IRCMessage.h"
#include "core/IRCAddress.h"

class C_imPRIVMSG : public CIRCMessage {
public:
    static constexpr int Type = 0x1;

    explicit C_imPRIVMSG(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;

    IRCAddress m_address;
};
