/*
 * Makes an invite event from an INVITE line and exports the inviting user and the channel.
 */
#include "irc/imInvite.h"

#include "irc/MessageExport.h"

#include <utility>

// Parameter 0 is the invited nick, so the channel is looked for in parameter 1.
C_imInvite::C_imInvite(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_address.Parse(m_sender);
    // Some servers send the channel as trailing text.
    m_channel = m_params[1].IsEmpty() ? m_text : m_params[1];
}

CIRCMessage* C_imInvite::Classify(CIRCMessage& base)
{
    if (base.m_command != "INVITE")
        return nullptr;
    return new C_imInvite(std::move(base));
}

void C_imInvite::SetScriptVariables()
{
    ExportSender(m_address);
    ExportString("sSysChannel", m_channel);
    CIRCMessage::SetScriptVariables();
}
