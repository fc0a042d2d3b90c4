// A reply to a SILENCE request.
#pragma once

#include "irc/IRCMessage.h"

class C_imSilence : public CIRCMessage {
public:
    static constexpr int Type = 0xB;

    explicit C_imSilence(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_silenceText;
};
