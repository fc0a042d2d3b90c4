/*
 * Takes normal messages whose first parameter is a channel target and exports that target ahead of
 * the inherited variables.
 */
#include "core/imChannelMessage.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelMessage::C_imChannelMessage(C_imNormalPM&& parent) : C_imNormalPM(std::move(parent))
{
    m_type = Type;
    // The target is kept whole, so for "@#chan" the "@" stays in m_channel.
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelMessage::Classify(C_imNormalPM& parent)
{
    if (!IsChannelTarget(parent.m_params[0]))
        return nullptr;
    return new C_imChannelMessage(std::move(parent));
}

void C_imChannelMessage::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imNormalPM::SetScriptVariables();
}
