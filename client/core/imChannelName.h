// A NAME event of a channel.
#pragma once

#include "core/imChannelEvent.h"

class C_imChannelName : public C_imChannelEvent {
public:
    static constexpr int Type = 0x502;

    explicit C_imChannelName(C_imChannelEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imChannelEvent& parent);

    void SetScriptVariables() override;

    CString m_targetNick;
};
