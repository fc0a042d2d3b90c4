/*
 * Sorts NICK, QUIT and user MODE lines into their events and parses the sender's address they
 * share. Channel events must be tried first, since C_imNickMode refuses a channel's MODE and that
 * line would end in the bug report.
 */
#include "irc/imGlobalEvent.h"

#include "irc/MessageExport.h"
#include "core/ReportBug.h"
#include "irc/imNick.h"
#include "irc/imNickMode.h"
#include "irc/imQuit.h"

#include <utility>

C_imGlobalEvent::C_imGlobalEvent(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imGlobalEvent::Classify(CIRCMessage& base)
{
    const CString& c = base.m_command;
    // Unrelated commands leave here without a report.
    if (c != "NICK" && c != "QUIT" && c != "MODE")
        return nullptr;
    if (CIRCMessage* m = C_imNick::Classify(base))
        return m;
    if (CIRCMessage* m = C_imQuit::Classify(base))
        return m;
    if (CIRCMessage* m = C_imNickMode::Classify(base))
        return m;
    // Channel modes went to the channel events, so every MODE left is a user's.
    ReportBug("IRCMessage", 447);
    return nullptr;
}

void C_imGlobalEvent::SetScriptVariables()
{
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
