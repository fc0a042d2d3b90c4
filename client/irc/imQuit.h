// A user left IRC.
#pragma once

#include "irc/imGlobalEvent.h"

class C_imQuit : public C_imGlobalEvent {
public:
    static constexpr int Type = 0x204;

    explicit C_imQuit(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_quitMessage; }

    CString m_quitMessage;
};
