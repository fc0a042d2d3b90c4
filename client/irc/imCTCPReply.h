// A CTCP reply: a notice whose text starts with 0x01.
#pragma once

#include "irc/imNotice.h"

class C_imCTCPReply : public C_imNotice {
public:
    static constexpr int Type = 0x203;

    explicit C_imCTCPReply(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_ctcpType; }

    CString m_ctcpType;
    CString m_ctcpArgs;
};
