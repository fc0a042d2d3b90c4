/*
 * Makes a topic event from a TOPIC line and passes the new topic to scripts as sSysText.
 */
#include "irc/imChannelTopic.h"

#include "irc/MessageExport.h"

#include <utility>

C_imChannelTopic::C_imChannelTopic(CIRCMessage&& base) : C_imChannelEvent(std::move(base))
{
    m_type = Type;
    // An empty text, which clears the topic, is kept as empty.
    m_topic = m_text;
}

CIRCMessage* C_imChannelTopic::Classify(CIRCMessage& base)
{
    if (base.m_command != "TOPIC")
        return nullptr;
    return new C_imChannelTopic(std::move(base));
}

void C_imChannelTopic::SetScriptVariables()
{
    ExportString("sSysText", m_topic);
    C_imChannelEvent::SetScriptVariables();
}
