// A mode change of a user.
#pragma once

#include "core/imGlobalEvent.h"

class C_imNickMode : public C_imGlobalEvent {
public:
    static constexpr int Type = 0x304;

    explicit C_imNickMode(C_imGlobalEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imGlobalEvent& parent);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_flags; }

    CString m_flags;
    CString m_modeParams[14];
};
