/*
 * Makes a part event from a PART line and passes the line's text to scripts as the reason.
 */
#include "irc/imChannelPart.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelPart::C_imChannelPart(CIRCMessage&& base) : C_imChannelEvent(std::move(base))
{
    m_type = Type;
    // Stays empty when the line has no text.
    m_reason = m_text;
}

CIRCMessage* C_imChannelPart::Classify(CIRCMessage& base)
{
    if (base.m_command != "PART")
        return nullptr;
    return new C_imChannelPart(std::move(base));
}

void C_imChannelPart::SetScriptVariables()
{
    ExportString("sSysText", m_reason);
    C_imChannelEvent::SetScriptVariables();
}
