/*
 * Takes the global events with the command NICK.
 */
#include "core/imNick.h"

#include "core/MessageExport.h"

#include <utility>

C_imNick::C_imNick(C_imGlobalEvent&& parent) : C_imGlobalEvent(std::move(parent))
{
    m_type = Type;
    // Both forms give the same result: "NICK new" fills the parameter, "NICK :new" the text.
    m_newNick = m_params[0].IsEmpty() ? m_text : m_params[0];
}

CIRCMessage* C_imNick::Classify(C_imGlobalEvent& parent)
{
    if (parent.m_command != "NICK")
        return nullptr;
    return new C_imNick(std::move(parent));
}

void C_imNick::SetScriptVariables()
{
    ExportString("sSysTargetNick", m_newNick);
    C_imGlobalEvent::SetScriptVariables();
}
