// A NOTICE from a server (the sender holds no "@").
#pragma once

#include "core/IRCMessage.h"

class C_imServerNotice : public CIRCMessage {
public:
    static constexpr int Type = 0x9;

    explicit C_imServerNotice(CIRCMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(CIRCMessage& parent);

    void SetScriptVariables() override;

    CString m_noticeText;
};
