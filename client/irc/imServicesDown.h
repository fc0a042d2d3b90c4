// The network's services went offline.
#pragma once

#include "irc/imNetSystem.h"

class C_imServicesDown : public C_imNetSystem {
public:
    static constexpr int Type = 0x307;

    C_imServicesDown();
};
