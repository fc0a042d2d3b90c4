/*
 * Makes a nick change event; the old nick is in the sender's address that the base class parses.
 */
#include "irc/imNick.h"

#include "irc/MessageExport.h"

#include <utility>

C_imNick::C_imNick(CIRCMessage&& base) : C_imGlobalEvent(std::move(base))
{
    m_type = Type;
    // "NICK :bob" has no parameter, so the text is used.
    m_newNick = m_params[0].IsEmpty() ? m_text : m_params[0];
}

CIRCMessage* C_imNick::Classify(CIRCMessage& base)
{
    if (base.m_command != "NICK")
        return nullptr;
    return new C_imNick(std::move(base));
}

void C_imNick::SetScriptVariables()
{
    ExportString("sSysTargetNick", m_newNick);
    C_imGlobalEvent::SetScriptVariables();
}
