// The server accepted the registration.
#pragma once

#include "irc/imNetSystem.h"

class C_imConnect : public C_imNetSystem {
public:
    static constexpr int Type = 0x207;

    explicit C_imConnect(int reason);

    void SetScriptVariables() override;

    int m_reason = 0;
};
