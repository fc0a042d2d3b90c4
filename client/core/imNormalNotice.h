// A notice that is not a CTCP reply.
#pragma once

#include "core/imNotice.h"

class C_imNormalNotice : public C_imNotice {
public:
    static constexpr int Type = 0x103;

    explicit C_imNormalNotice(C_imNotice&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imNotice& parent);

    void SetScriptVariables() override;
    void GetScriptVariables() override;
    const CString* FilterText() const override { return &m_noticeText; }

    CString m_noticeText;
};
