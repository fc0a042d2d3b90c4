// A numeric reply of the server, its parameters counted from the one after our own nick.
#pragma once

#include "irc/IRCMessage.h"

class C_imServerNumeric : public CIRCMessage {
public:
    static constexpr int Type = 0x6;

    explicit C_imServerNumeric(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_replyParams[0]; }

    int m_numeric = 0;
    CString m_sendingServer;
    CString m_replyText;
    // Parameters 2 to 15 of the line; the last slot stays empty.
    CString m_replyParams[CIRCMessage::MaxParams];
};
