// A CTCP request to a channel other than an action.
#pragma once

#include "core/imCTCPMessage.h"

class C_imChannelCTCP : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x40201;

    explicit C_imChannelCTCP(C_imCTCPMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imCTCPMessage& parent);

    void SetScriptVariables() override;

    CString m_channel;
};
