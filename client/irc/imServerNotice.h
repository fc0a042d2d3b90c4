// A NOTICE from a server (the sender holds no "@").
#pragma once

#include "irc/IRCMessage.h"

class C_imServerNotice : public CIRCMessage {
public:
    static constexpr int Type = 0x9;

    explicit C_imServerNotice(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base);

    void SetScriptVariables() override;

    CString m_noticeText;
};
