// A user changed nick.
#pragma once

#include "irc/imGlobalEvent.h"

class C_imNick : public C_imGlobalEvent {
public:
    static constexpr int Type = 0x104;

    explicit C_imNick(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_newNick; }

    CString m_newNick;
};
