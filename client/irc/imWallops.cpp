/*
 * Claims WALLOPS lines and parses the sender once, at construction, so that the filter text (the
 * host) and the exported sender variables share one address.
 */
#include "irc/imWallops.h"

#include "irc/MessageExport.h"

#include <utility>

C_imWallops::C_imWallops(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_wallopsText = m_text;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imWallops::Classify(CIRCMessage& base)
{
    if (base.m_command != "WALLOPS")
        return nullptr;
    return new C_imWallops(std::move(base));
}

void C_imWallops::SetScriptVariables()
{
    ExportString("sSysText", m_wallopsText);
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
