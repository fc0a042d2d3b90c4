/*
 * Takes the CTCP requests of type "ACTION" whose first parameter starts with a channel character.
 */
#include "core/imChannelMe.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelMe::C_imChannelMe(C_imCTCPMessage&& parent) : C_imCTCPMessage(std::move(parent))
{
    m_type = Type;
    // Read from the object's own m_params, because the base constructor has already moved the
    // fields out of parent.
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelMe::Classify(C_imCTCPMessage& parent)
{
    if (!IsChannelChar(parent.m_params[0].c_str()[0]) || parent.m_ctcpType != "ACTION")
        return nullptr;
    return new C_imChannelMe(std::move(parent));
}

void C_imChannelMe::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imCTCPMessage::SetScriptVariables();
}
