/*
 * Turns a stored reaction into text and back, and ties it to the IRC message delivery. Subscribe
 * registers a request built from the filter fields and keeps its id in m_requestId, where 0 means
 * not subscribed. Fire compares that id with the delivery's to tell whether the message is meant
 * for this reaction, then runs the action. Unsubscribe gives the id back, as does the destructor.
 */
#include "script/Reaction.h"

#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "irc/IRCAddress.h"
#include "irc/IRCNotifyDelivery.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessageTree.h"
#include "script/ModuleControl.h"
#include "script/ScriptEventWnd.h"
#include "ui/Wnd.h"

#include <cstdlib>

namespace {

// Serialise writes the same byte as a literal in its format, so the two must change together.
constexpr char kSeparator = '\x01';

// The text up to the next separator; rest loses it and the separator. The last field is the
// rest of the line.
CString NextField(CString& rest, bool last = false)
{
    const int at = last ? -1 : rest.Find(kSeparator);
    if (at < 0) {
        CString field = rest;
        rest.Empty();
        return field;
    }
    CString field = rest.Left(at);
    rest = rest.Mid(at + 1);
    return field;
}

}  // namespace

Reaction::~Reaction()
{
    Unsubscribe();
}

// Parse reads the fields by position, so their order and number bases must match here and there:
// owner, event code and flags are hexadecimal, the active mark and the numeric decimal.
CString Reaction::Serialise() const
{
    CString text;
    text.Format("%i\x01%08x\x01%s\x01%08x\x01%08x\x01%s\x01%s\x01%s\x01%i", m_active, m_owner, m_action.c_str(),
                unsigned(m_eventCode), unsigned(m_flags), m_channel.c_str(), m_text.c_str(), m_mask.c_str(),
                m_numeric);
    return text;
}

void Reaction::Parse(const CString& text)
{
    CString rest = text;
    m_active = int(std::strtol(NextField(rest).c_str(), nullptr, 10));
    m_owner = unsigned(std::strtoul(NextField(rest).c_str(), nullptr, 16));
    m_action = NextField(rest);
    m_eventCode = DWORD(std::strtoul(NextField(rest).c_str(), nullptr, 16));
    // Read as unsigned because negative flags are written as eight digits from 80000000 up, beyond
    // a 32-bit signed long.
    m_flags = int(std::strtoul(NextField(rest).c_str(), nullptr, 16));
    m_channel = NextField(rest);
    m_text = NextField(rest);
    m_mask = NextField(rest);
    m_numeric = int(std::strtol(NextField(rest, true).c_str(), nullptr, 10));
}

void Reaction::Subscribe(HWND window)
{
    Unsubscribe();
    // An owner of 0 stands for none yet and becomes the current "User" module, even if the event
    // code is then refused.
    if (m_owner == 0)
        m_owner = ModuleControl::CurrentUserModuleId();
    // The code may come from a module file or the registry: never hand the tree one it
    // does not know.
    if (!IsMessageType(m_eventCode)) {
        CString note;
        note.Format("The reaction %s was not set up: %08x is not an IRC event type.", m_action.c_str(),
                    unsigned(m_eventCode));
        WriteToCurrentOutput(note);
        return;
    }
    IRCAddress mask;
    mask.Parse(m_mask.IsEmpty() ? CString("fail!fail@fail") : m_mask);
    CWnd* target = CWnd::FromHandle(window);
    if (!target)
        return;
    m_requestId = IRCNotifyRequest::Add(m_eventCode, target, m_flags, Priority, &mask, &m_channel, &m_text, m_numeric);
}

void Reaction::Unsubscribe()
{
    if (m_requestId == 0)
        return;
    // SendMessage returns only after the window has handled the removal. If that window is gone,
    // just the id is forgotten.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveNotifyRequest, WPARAM(m_requestId), 0);
    m_requestId = 0;
}

int Reaction::Fire(CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    // The test for 0 comes first so that an unsubscribed reaction cannot match by accident. An
    // inactive one keeps its subscription and merely declines, so m_active can change without
    // subscribing again.
    if (m_requestId == 0 || cursor->CurrentId() != m_requestId || !m_active)
        return 0;
    // Running may delete this reaction: keep what is needed.
    const CString action = m_action;
    if (action.Left(1) == "/")
        CScriptEventWnd::RunReactionLine(action, "Reaction", message, cursor);
    else
        CScriptEventWnd::RunReaction(action, "Reaction", message, cursor);
    return 1;
}
