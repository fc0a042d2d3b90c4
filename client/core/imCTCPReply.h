// A CTCP reply: a notice whose text starts with 0x01.
#pragma once

#include "core/imNotice.h"

class C_imCTCPReply : public C_imNotice {
public:
    static constexpr int Type = 0x203;

    explicit C_imCTCPReply(C_imNotice&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imNotice& parent);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_ctcpType; }

    CString m_ctcpType;
    CString m_ctcpArgs;
};
