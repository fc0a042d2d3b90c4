/*
 * Recognises a CTCP request sent to a channel, leaves actions to others, and adds the channel to
 * the script values of the CTCP message.
 */
#include "irc/imChannelCTCP.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelCTCP::C_imChannelCTCP(CIRCMessage&& base) : C_imCTCPMessage(std::move(base))
{
    m_type = Type;
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelCTCP::Classify(CIRCMessage& base, const CTCPView& ctcp)
{
    if (!IsChannelChar(base.m_params[0].c_str()[0]) || ctcp.type == "ACTION")
        return nullptr;
    // Moving empties base, so both tests have to come first.
    return new C_imChannelCTCP(std::move(base));
}

void C_imChannelCTCP::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imCTCPMessage::SetScriptVariables();
}
