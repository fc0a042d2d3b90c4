// A PRIVMSG that is not a CTCP request.
#pragma once

#include "irc/imPRIVMSG.h"

class C_imNormalPM : public C_imPRIVMSG {
public:
    static constexpr int Type = 0x101;

    explicit C_imNormalPM(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    void GetScriptVariables() override;
    const CString* FilterText() const override { return &m_messageText; }

    CString m_messageText;
};
