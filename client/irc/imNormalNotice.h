// A notice that is not a CTCP reply.
#pragma once

#include "irc/imNotice.h"

class C_imNormalNotice : public C_imNotice {
public:
    static constexpr int Type = 0x103;

    explicit C_imNormalNotice(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    void GetScriptVariables() override;
    const CString* FilterText() const override { return &m_noticeText; }

    CString m_noticeText;
};
