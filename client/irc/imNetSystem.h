// Events of the client's own connection; never made from a line.
#pragma once

#include "irc/IRCMessage.h"

class C_imNetSystem : public CIRCMessage {
public:
    static constexpr int Type = 0x7;

protected:
    C_imNetSystem() { m_type = Type; }
};
