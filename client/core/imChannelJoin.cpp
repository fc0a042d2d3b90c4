/*
 * Gives a channel event with the command JOIN its own type; everything else comes from the base
 * class.
 */
#include "core/imChannelJoin.h"

#include <utility>

C_imChannelJoin::C_imChannelJoin(C_imChannelEvent&& parent) : C_imChannelEvent(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imChannelJoin::Classify(C_imChannelEvent& parent)
{
    if (parent.m_command != "JOIN")
        return nullptr;
    return new C_imChannelJoin(std::move(parent));
}
