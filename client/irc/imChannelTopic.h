// A channel's topic was changed.
#pragma once

#include "irc/imChannelEvent.h"

class C_imChannelTopic : public C_imChannelEvent {
public:
    static constexpr int Type = 0x602;

    explicit C_imChannelTopic(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_topic;
};
