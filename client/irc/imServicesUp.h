// The network's services came back.
#pragma once

#include "irc/imNetSystem.h"

class C_imServicesUp : public C_imNetSystem {
public:
    static constexpr int Type = 0x407;

    C_imServicesUp();
};
