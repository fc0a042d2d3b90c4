// A DCC CHAT offer: "CHAT chat ip port".
#pragma once

#include "irc/CTCPText.h"
#include "irc/imCTCPMessage.h"

class C_imDCCChat : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x70201;

    explicit C_imDCCChat(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base, const CTCPView& ctcp);

    void SetScriptVariables() override;

    CString m_ip;
    WORD m_port = 0;  // 0: a passive offer
};
