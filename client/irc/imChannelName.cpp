/*
 * Makes a channel event from a line with the command NAME and exports a target nick ahead of the
 * channel event's own values.
 */
#include "irc/imChannelName.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelName::C_imChannelName(CIRCMessage&& base) : C_imChannelEvent(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imChannelName::Classify(CIRCMessage& base)
{
    if (base.m_command != "NAME")
        return nullptr;
    return new C_imChannelName(std::move(base));
}

void C_imChannelName::SetScriptVariables()
{
    ExportString("sSysTargetNick", m_targetNick);
    C_imChannelEvent::SetScriptVariables();
}
