/*
 * Moves a QUIT event into its own kind and hands its text to scripts as sSysText.
 */
#include "core/imQuit.h"

#include "core/MessageExport.h"

#include <utility>

C_imQuit::C_imQuit(C_imGlobalEvent&& parent) : C_imGlobalEvent(std::move(parent))
{
    m_type = Type;
    // The base constructor has run, so m_text is this object's.
    m_quitMessage = m_text;
}

CIRCMessage* C_imQuit::Classify(C_imGlobalEvent& parent)
{
    if (parent.m_command != "QUIT")
        return nullptr;
    return new C_imQuit(std::move(parent));
}

void C_imQuit::SetScriptVariables()
{
    ExportString("sSysText", m_quitMessage);
    C_imGlobalEvent::SetScriptVariables();
}
