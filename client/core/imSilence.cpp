/*
 * Moves a SILENCE message into its own kind and hands its text to scripts as sSysText, ahead of
 * the base variables.
 */
#include "core/imSilence.h"

#include "core/MessageExport.h"

#include <utility>

C_imSilence::C_imSilence(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_silenceText = m_text;
}

CIRCMessage* C_imSilence::Classify(CIRCMessage& parent)
{
    if (parent.m_command != "SILENCE")
        return nullptr;
    return new C_imSilence(std::move(parent));
}

void C_imSilence::SetScriptVariables()
{
    ExportString("sSysText", m_silenceText);
    CIRCMessage::SetScriptVariables();
}
