// A CTCP request to a channel other than an action.
#pragma once

#include "irc/CTCPText.h"
#include "irc/imCTCPMessage.h"

class C_imChannelCTCP : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x40201;

    explicit C_imChannelCTCP(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base, const CTCPView& ctcp);

    void SetScriptVariables() override;

    CString m_channel;
};
