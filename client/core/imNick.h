// A user changed nick.
#pragma once

#include "core/imGlobalEvent.h"

class C_imNick : public C_imGlobalEvent {
public:
    static constexpr int Type = 0x104;

    explicit C_imNick(C_imGlobalEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imGlobalEvent& parent);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_newNick; }

    CString m_newNick;
};
