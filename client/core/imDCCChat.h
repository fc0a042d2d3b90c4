// A DCC CHAT offer: "CHAT chat ip port".
#pragma once

#include "core/imCTCPMessage.h"

class C_imDCCChat : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x70201;

    explicit C_imDCCChat(C_imCTCPMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imCTCPMessage& parent);

    void SetScriptVariables() override;

    CString m_ip;
    WORD m_port = 0;
};
