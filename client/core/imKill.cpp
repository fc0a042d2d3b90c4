/*
 * Takes KILL messages and exports the text as the reason. The sender is kept unparsed as the
 * killer, so it need not be a user's address.
 */
#include "core/imKill.h"

#include "core/MessageExport.h"

#include <utility>

C_imKill::C_imKill(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_reason = m_text;
    m_killer = m_sender;
}

CIRCMessage* C_imKill::Classify(CIRCMessage& parent)
{
    if (parent.m_command != "KILL")
        return nullptr;
    return new C_imKill(std::move(parent));
}

void C_imKill::SetScriptVariables()
{
    ExportString("sSysText", m_reason);
    ExportString("sSysKiller", m_killer);
    CIRCMessage::SetScriptVariables();
}
