// A user left IRC.
#pragma once

#include "core/imGlobalEvent.h"

class C_imQuit : public C_imGlobalEvent {
public:
    static constexpr int Type = 0x204;

    explicit C_imQuit(C_imGlobalEvent&& parent);

    // A new object of this kind (or a more specific one), or null with
    // parent left as it was.
    static CIRCMessage* Classify(C_imGlobalEvent& parent);

    void SetScriptVariables() override;
    const CString* FilterText() const override { return &m_quitMessage; }

    CString m_quitMessage;
};
