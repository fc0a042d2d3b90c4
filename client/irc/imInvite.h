// An invitation to a channel.
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCAddress.h"

class C_imInvite : public CIRCMessage {
public:
    static constexpr int Type = 0x5;

    explicit C_imInvite(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_channel; }

    IRCAddress m_address;
    CString m_channel;
};
