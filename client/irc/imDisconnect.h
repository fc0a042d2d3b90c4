// The server connection closed.
#pragma once

#include "irc/imNetSystem.h"

class C_imDisconnect : public C_imNetSystem {
public:
    // The low byte repeats the Type of C_imNetSystem; the next one differs from C_imConnect.
    static constexpr int Type = 0x107;

    explicit C_imDisconnect(int reason);

    void SetScriptVariables() override;

    int m_reason = 0;
};
