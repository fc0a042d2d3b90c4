/*
 * Claims lines by their SILENCE command alone, takes over their parsed fields and exports the text
 * ahead of the base class's script variables.
 */
#include "irc/imSilence.h"

#include "irc/MessageExport.h"

#include <utility>

C_imSilence::C_imSilence(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_silenceText = m_text;
}

CIRCMessage* C_imSilence::Classify(CIRCMessage& base)
{
    if (base.m_command != "SILENCE")
        return nullptr;
    return new C_imSilence(std::move(base));
}

void C_imSilence::SetScriptVariables()
{
    ExportString("sSysText", m_silenceText);
    CIRCMessage::SetScriptVariables();
}
