// Something that happens in a channel: join, part, kick, mode, name, topic.
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCAddress.h"

class C_imChannelEvent : public CIRCMessage {
public:
    static constexpr int Type = 0x2;

    explicit C_imChannelEvent(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_address.host; }

    CString m_channel;
    IRCAddress m_address;
};
