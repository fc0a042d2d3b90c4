/*
 * Carries the reason code of a connection event and exports it to scripts.
 */
#include "irc/imConnect.h"

#include "irc/MessageExport.h"

C_imConnect::C_imConnect(int reason) : m_reason(reason)
{
    m_type = Type;
}

void C_imConnect::SetScriptVariables()
{
    ExportInteger("iSysReason", m_reason);
    C_imNetSystem::SetScriptVariables();
}
