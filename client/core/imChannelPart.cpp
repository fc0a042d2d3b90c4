/*
 * Takes channel events with the command PART and exports the message's text as the reason. A PART
 * without text simply has an empty reason.
 */
#include "core/imChannelPart.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelPart::C_imChannelPart(C_imChannelEvent&& parent) : C_imChannelEvent(std::move(parent))
{
    m_type = Type;
    m_reason = m_text;
}

CIRCMessage* C_imChannelPart::Classify(C_imChannelEvent& parent)
{
    if (parent.m_command != "PART")
        return nullptr;
    return new C_imChannelPart(std::move(parent));
}

void C_imChannelPart::SetScriptVariables()
{
    ExportString("sSysText", m_reason);
    C_imChannelEvent::SetScriptVariables();
}
