/*
 * Makes a kill event from a KILL line and exports its reason and killer to scripts.
 */
#include "irc/imKill.h"

#include "irc/MessageExport.h"

#include <utility>

C_imKill::C_imKill(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_reason = m_text;
    // The whole sender is kept, not split into an address.
    m_killer = m_sender;
}

CIRCMessage* C_imKill::Classify(CIRCMessage& base)
{
    if (base.m_command != "KILL")
        return nullptr;
    return new C_imKill(std::move(base));
}

void C_imKill::SetScriptVariables()
{
    ExportString("sSysText", m_reason);
    ExportString("sSysKiller", m_killer);
    CIRCMessage::SetScriptVariables();
}
