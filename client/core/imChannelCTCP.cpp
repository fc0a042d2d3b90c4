/*
 * Takes the CTCP requests whose first parameter starts with a channel character, except "ACTION".
 */
#include "core/imChannelCTCP.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelCTCP::C_imChannelCTCP(C_imCTCPMessage&& parent) : C_imCTCPMessage(std::move(parent))
{
    m_type = Type;
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelCTCP::Classify(C_imCTCPMessage& parent)
{
    // This is the counterpart of the test in C_imChannelMe, so change both together or a request
    // may fit neither.
    if (!IsChannelChar(parent.m_params[0].c_str()[0]) || parent.m_ctcpType == "ACTION")
        return nullptr;
    return new C_imChannelCTCP(std::move(parent));
}

void C_imChannelCTCP::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imCTCPMessage::SetScriptVariables();
}
