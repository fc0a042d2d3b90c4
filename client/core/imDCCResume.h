// A DCC RESUME ("RESUME file port position"): the peer asks to resume a file we offered.
#pragma once

#include "core/imCTCPMessage.h"
#include "base/Int64.h"

class C_imDCCResume : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x80201;

    explicit C_imDCCResume(C_imCTCPMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imCTCPMessage& parent);

    void SetScriptVariables() override;

    CString m_filename;
    WORD m_port = 0;
    LONGLONG m_position = 0;
};
