/*
 * Recognises a normal message whose target is a channel and adds that channel to the script
 * values.
 */
#include "irc/imChannelMessage.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelMessage::C_imChannelMessage(CIRCMessage&& base) : C_imNormalPM(std::move(base))
{
    m_type = Type;
    // The target is kept as sent, so "@#chan" keeps its "@".
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelMessage::Classify(CIRCMessage& base)
{
    if (!IsChannelTarget(base.m_params[0]))
        return nullptr;
    return new C_imChannelMessage(std::move(base));
}

void C_imChannelMessage::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imNormalPM::SetScriptVariables();
}
