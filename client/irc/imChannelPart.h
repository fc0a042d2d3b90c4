// Someone left a channel.
#pragma once

#include "irc/imChannelEvent.h"

class C_imChannelPart : public C_imChannelEvent {
public:
    static constexpr int Type = 0x202;

    explicit C_imChannelPart(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_reason;
};
