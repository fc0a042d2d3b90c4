/*
 * Recognises a normal notice whose target is a channel and adds that channel to the script values.
 */
#include "irc/imChannelNotice.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelNotice::C_imChannelNotice(CIRCMessage&& base) : C_imNormalNotice(std::move(base))
{
    m_type = Type;
    // The target is stored unchanged, including the "@" of "@#chan".
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelNotice::Classify(CIRCMessage& base)
{
    if (!IsChannelTarget(base.m_params[0]))
        return nullptr;
    return new C_imChannelNotice(std::move(base));
}

void C_imChannelNotice::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imNormalNotice::SetScriptVariables();
}
