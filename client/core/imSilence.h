// A reply to a SILENCE request.
#pragma once

#include "core/IRCMessage.h"

class C_imSilence : public CIRCMessage {
public:
    static constexpr int Type = 0xB;

    explicit C_imSilence(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;

    CString m_silenceText;
};
