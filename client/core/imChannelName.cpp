/*
 * Gives a channel event with the command NAME its own type. For another command it returns null
 * before anything is moved, so the event stays usable.
 */
#include "core/imChannelName.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelName::C_imChannelName(C_imChannelEvent&& parent) : C_imChannelEvent(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imChannelName::Classify(C_imChannelEvent& parent)
{
    if (parent.m_command != "NAME")
        return nullptr;
    return new C_imChannelName(std::move(parent));
}

void C_imChannelName::SetScriptVariables()
{
    ExportString("sSysTargetNick", m_targetNick);
    C_imChannelEvent::SetScriptVariables();
}
