// A notice to a channel (or to its operators, "@#chan").
#pragma once

#include "irc/imNormalNotice.h"

class C_imChannelNotice : public C_imNormalNotice {
public:
    static constexpr int Type = 0x20103;

    explicit C_imChannelNotice(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_channel;
};
