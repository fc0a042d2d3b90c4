/*
 * Carries the reason code of a closed connection and exports it to scripts.
 */
#include "irc/imDisconnect.h"

#include "irc/MessageExport.h"

C_imDisconnect::C_imDisconnect(int reason) : m_reason(reason)
{
    m_type = Type;
}

void C_imDisconnect::SetScriptVariables()
{
    ExportInteger("iSysReason", m_reason);
    C_imNetSystem::SetScriptVariables();
}
