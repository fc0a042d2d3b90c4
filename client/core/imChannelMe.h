// An action ("/me") in a channel.
#pragma once

#include "core/imCTCPMessage.h"

class C_imChannelMe : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x20201;

    explicit C_imChannelMe(C_imCTCPMessage&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imCTCPMessage& parent);

    void SetScriptVariables() override;

    CString m_channel;
};
