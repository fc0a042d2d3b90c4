// A DCC ACCEPT ("ACCEPT file port position"): the peer accepts our request to resume.
#pragma once

#include "irc/CTCPText.h"
#include "irc/imCTCPMessage.h"
#include "base/Int64.h"

class C_imDCCAccept : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x90201;

    explicit C_imDCCAccept(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base, const CTCPView& ctcp);

    void SetScriptVariables() override;

    CString m_filename;
    WORD m_port = 0;
    LONGLONG m_position = 0;
};
