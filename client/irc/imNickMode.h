// A mode change of a user.
#pragma once

#include "irc/imGlobalEvent.h"

class C_imNickMode : public C_imGlobalEvent {
public:
    static constexpr int Type = 0x304;

    explicit C_imNickMode(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_flags; }

    CString m_flags;
    CString m_modeParams[14];
};
