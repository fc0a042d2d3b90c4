// A message to a channel (or to its operators, "@#chan").
#pragma once

#include "core/imNormalPM.h"

class C_imChannelMessage : public C_imNormalPM {
public:
    static constexpr int Type = 0x20101;

    explicit C_imChannelMessage(C_imNormalPM&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imNormalPM& parent);

    void SetScriptVariables() override;

    CString m_channel;
};
