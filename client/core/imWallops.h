// A WALLOPS message from an operator.
#pragma once

#include "core/IRCMessage.h"
#include "core/IRCAddress.h"

class C_imWallops : public CIRCMessage {
public:
    static constexpr int Type = 0xC;

    explicit C_imWallops(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_address.host; }

    CString m_wallopsText;
    IRCAddress m_address;
};
