// A WALLOPS message from an operator.
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCAddress.h"

class C_imWallops : public CIRCMessage {
public:
    static constexpr int Type = 0xC;

    explicit C_imWallops(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_address.host; }

    CString m_wallopsText;
    IRCAddress m_address;
};
