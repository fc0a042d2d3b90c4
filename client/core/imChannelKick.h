// Someone was kicked from a channel.
#pragma once

#include "core/imChannelEvent.h"

class C_imChannelKick : public C_imChannelEvent {
public:
    static constexpr int Type = 0x302;

    explicit C_imChannelKick(C_imChannelEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imChannelEvent& parent);

    void SetScriptVariables() override;

    CString m_kickedNick;
    CString m_reason;
};
