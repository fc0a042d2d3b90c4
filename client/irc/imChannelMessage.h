// A message to a channel (or to its operators, "@#chan").
#pragma once

#include "irc/imNormalPM.h"

class C_imChannelMessage : public C_imNormalPM {
public:
    static constexpr int Type = 0x20101;

    explicit C_imChannelMessage(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_channel;
};
