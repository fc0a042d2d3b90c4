// A PRIVMSG that is not a CTCP request.
#pragma once

#include "core/imPRIVMSG.h"

class C_imNormalPM : public C_imPRIVMSG {
public:
    static constexpr int Type = 0x101;

    explicit C_imNormalPM(C_imPRIVMSG&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imPRIVMSG& parent);

    void SetScriptVariables() override;
    void GetScriptVariables() override;
    const CString* FilterText() const override { return &m_messageText; }

    CString m_messageText;
};
