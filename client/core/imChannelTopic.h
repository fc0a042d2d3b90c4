// A channel's topic was changed.
#pragma once

#include "core/imChannelEvent.h"

class C_imChannelTopic : public C_imChannelEvent {
public:
    static constexpr int Type = 0x602;

    explicit C_imChannelTopic(C_imChannelEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imChannelEvent& parent);

    void SetScriptVariables() override;

    CString m_topic;
};
