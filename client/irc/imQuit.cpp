/*
 * Recognises QUIT lines by their command and keeps the text as the quit message, which serves both
 * the filter and the script variables.
 */
#include "irc/imQuit.h"

#include "irc/MessageExport.h"

#include <utility>

C_imQuit::C_imQuit(CIRCMessage&& base) : C_imGlobalEvent(std::move(base))
{
    m_type = Type;
    m_quitMessage = m_text;
}

CIRCMessage* C_imQuit::Classify(CIRCMessage& base)
{
    if (base.m_command != "QUIT")
        return nullptr;
    return new C_imQuit(std::move(base));
}

void C_imQuit::SetScriptVariables()
{
    ExportString("sSysText", m_quitMessage);
    C_imGlobalEvent::SetScriptVariables();
}
