/*
 * Takes NICK, QUIT and MODE messages, parses their sender once and lets the more specific kinds
 * choose. If none accepts, the fields return to the caller.
 */
#include "core/imGlobalEvent.h"

#include "core/MessageExport.h"
#include "core/ReportBug.h"
#include "core/imNick.h"
#include "core/imNickMode.h"
#include "core/imQuit.h"

#include <utility>

C_imGlobalEvent::C_imGlobalEvent(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imGlobalEvent::Classify(CIRCMessage& parent)
{
    // This is a reference into parent, so it must not be read after the move below.
    const CString& c = parent.m_command;
    if (c != "NICK" && c != "QUIT" && c != "MODE")
        return nullptr;
    C_imGlobalEvent self(std::move(parent));
    if (CIRCMessage* m = C_imNick::Classify(self))
        return m;
    if (CIRCMessage* m = C_imQuit::Classify(self))
        return m;
    if (CIRCMessage* m = C_imNickMode::Classify(self))
        return m;
    // Channel modes went to the channel events, so every MODE left is a user's.
    ReportBug("IRCMessage", 447);
    // Returns the fields that the constructor of self took, since null promises the caller a
    // usable parent.
    parent = std::move(self);
    return nullptr;
}

void C_imGlobalEvent::SetScriptVariables()
{
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
