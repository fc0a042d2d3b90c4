// Someone joined a channel.
#pragma once

#include "core/imChannelEvent.h"

class C_imChannelJoin : public C_imChannelEvent {
public:
    static constexpr int Type = 0x102;

    explicit C_imChannelJoin(C_imChannelEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imChannelEvent& parent);
};
