/*
 * Turns the channel commands into event objects. Classify filters on the command, then asks the
 * specific kinds in turn and returns the first object made. The constructor fills in the channel
 * and sender address that those kinds share.
 */
#include "irc/imChannelEvent.h"

#include "irc/MessageExport.h"
#include "irc/imChannelJoin.h"
#include "irc/imChannelKick.h"
#include "irc/imChannelMode.h"
#include "irc/imChannelName.h"
#include "irc/imChannelPart.h"
#include "irc/imChannelTopic.h"

#include <utility>

C_imChannelEvent::C_imChannelEvent(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    // A line such as "JOIN :#chan" leaves the first parameter empty and carries the channel as
    // text.
    m_channel = m_params[0].IsEmpty() ? m_text : m_params[0];
    m_address.Parse(m_sender);
}

CIRCMessage* C_imChannelEvent::Classify(CIRCMessage& base)
{
    const CString& c = base.m_command;
    if (c != "JOIN" && c != "PART" && c != "KICK" && c != "MODE" && c != "NAME" && c != "TOPIC")
        return nullptr;
    using Recogniser = CIRCMessage* (*)(CIRCMessage&);
    // Each entry tests for its own command, so at most one accepts.
    static const Recogniser kinds[] = {
        C_imChannelJoin::Classify, C_imChannelPart::Classify, C_imChannelKick::Classify,
        C_imChannelMode::Classify, C_imChannelName::Classify, C_imChannelTopic::Classify,
    };
    for (Recogniser classify : kinds) {
        if (CIRCMessage* m = classify(base))
            return m;
    }
    // A MODE for a user: the global events take it.
    return nullptr;
}

void C_imChannelEvent::SetScriptVariables()
{
    ExportSender(m_address);
    ExportString("sSysChannel", m_channel);
    CIRCMessage::SetScriptVariables();
}
