/*
 * Makes a join event from a JOIN line; the C_imChannelEvent constructor supplies channel and
 * sender.
 */
#include "irc/imChannelJoin.h"

#include <utility>

C_imChannelJoin::C_imChannelJoin(CIRCMessage&& base) : C_imChannelEvent(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imChannelJoin::Classify(CIRCMessage& base)
{
    if (base.m_command != "JOIN")
        return nullptr;
    return new C_imChannelJoin(std::move(base));
}
