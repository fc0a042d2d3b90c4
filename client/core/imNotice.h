// A NOTICE from a user (the sender holds "@").
#pragma once

#include "core/IRCMessage.h"
#include "core/IRCAddress.h"

class C_imNotice : public CIRCMessage {
public:
    static constexpr int Type = 0x3;

    explicit C_imNotice(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;

    IRCAddress m_address;
};
