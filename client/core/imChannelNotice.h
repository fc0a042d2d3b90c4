// A notice to a channel (or to its operators, "@#chan").
#pragma once

#include "core/imNormalNotice.h"

class C_imChannelNotice : public C_imNormalNotice {
public:
    static constexpr int Type = 0x20103;

    explicit C_imChannelNotice(C_imNormalNotice&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imNormalNotice& parent);

    void SetScriptVariables() override;

    CString m_channel;
};
