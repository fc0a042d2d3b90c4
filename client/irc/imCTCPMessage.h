// A CTCP request: a PRIVMSG whose text starts with 0x01.
#pragma once

#include "irc/imPRIVMSG.h"

class C_imCTCPMessage : public C_imPRIVMSG {
public:
    static constexpr int Type = 0x201;

    explicit C_imCTCPMessage(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    void GetScriptVariables() override;
    const CString* FilterText() const override { return &m_ctcpType; }

    CString m_ctcpType;
    CString m_ctcpArgs;
};
