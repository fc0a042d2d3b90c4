/*
 * Makes a kick event from a KICK line and gives scripts the kicked nick and the reason.
 */
#include "irc/imChannelKick.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelKick::C_imChannelKick(CIRCMessage&& base) : C_imChannelEvent(std::move(base))
{
    m_type = Type;
    // "KICK #chan bob :spam" gives the nick "bob" and the reason "spam".
    m_kickedNick = m_params[1];
    m_reason = m_text;
}

CIRCMessage* C_imChannelKick::Classify(CIRCMessage& base)
{
    if (base.m_command != "KICK")
        return nullptr;
    return new C_imChannelKick(std::move(base));
}

void C_imChannelKick::SetScriptVariables()
{
    ExportString("sSysTargetNick", m_kickedNick);
    ExportString("sSysText", m_reason);
    C_imChannelEvent::SetScriptVariables();
}
