/*
 * Takes channel events with the command TOPIC and exports the message's text as the new topic. An
 * empty text is kept as an empty topic.
 */
#include "core/imChannelTopic.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelTopic::C_imChannelTopic(C_imChannelEvent&& parent) : C_imChannelEvent(std::move(parent))
{
    m_type = Type;
    m_topic = m_text;
}

CIRCMessage* C_imChannelTopic::Classify(C_imChannelEvent& parent)
{
    if (parent.m_command != "TOPIC")
        return nullptr;
    return new C_imChannelTopic(std::move(parent));
}

void C_imChannelTopic::SetScriptVariables()
{
    ExportString("sSysText", m_topic);
    C_imChannelEvent::SetScriptVariables();
}
