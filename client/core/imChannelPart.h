// Someone left a channel.
#pragma once

#include "core/imChannelEvent.h"

class C_imChannelPart : public C_imChannelEvent {
public:
    static constexpr int Type = 0x202;

    explicit C_imChannelPart(C_imChannelEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imChannelEvent& parent);

    void SetScriptVariables() override;

    CString m_reason;
};
