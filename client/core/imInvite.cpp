/*
 * Takes INVITE messages, parses the sender into an address and exports it with the channel. The
 * channel comes from the second parameter, or from the text when that is empty, as in "INVITE nick
 * :#chan".
 */
#include "core/imInvite.h"

#include "core/MessageExport.h"

#include <utility>

C_imInvite::C_imInvite(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_address.Parse(m_sender);
    // Some servers send the channel as trailing text.
    m_channel = m_params[1].IsEmpty() ? m_text : m_params[1];
}

CIRCMessage* C_imInvite::Classify(CIRCMessage& parent)
{
    if (parent.m_command != "INVITE")
        return nullptr;
    return new C_imInvite(std::move(parent));
}

void C_imInvite::SetScriptVariables()
{
    ExportSender(m_address);
    ExportString("sSysChannel", m_channel);
    CIRCMessage::SetScriptVariables();
}
