// A mode change of a channel.
#pragma once

#include "core/imChannelEvent.h"

class C_imChannelMode : public C_imChannelEvent {
public:
    static constexpr int Type = 0x402;

    explicit C_imChannelMode(C_imChannelEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imChannelEvent& parent);

    void SetScriptVariables() override;

    CString m_flags;
    CString m_modeParams[14];
};
