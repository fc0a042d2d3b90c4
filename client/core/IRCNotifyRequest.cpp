/*
 * Builds subscriptions to server messages and tests messages against them. The Add functions fill
 * a request on the heap and give it to Register, which sends it to the network window and returns
 * the id that comes back. Matches later compares a message with the conditions whose flags are
 * set, and FindChannel finds the channel for that test.
 */
#include "core/IRCNotifyRequest.h"

#include "core/GlobalState.h"
#include "core/IRCMessage.h"
#include "core/PrivateMessages.h"
#include "core/imServerNumeric.h"
#include "ui/Wnd.h"

namespace {

// The channel a message concerns: the first of its first three parameters
// that names a channel ("@" before the mark allowed), or its trailing text
// when it has no parameters (JOIN lines carry the channel there).
bool FindChannel(const CIRCMessage& message, const CString** channel)
{
    if (message.m_params[0].IsEmpty()) {
        *channel = &message.m_text;
        return true;
    }
    // An empty parameter ends the search, so a channel behind a gap is not found. With "nick" and
    // "@#room" the second is returned whole, its "@" included.
    for (int i = 0; i < 3; ++i) {
        const CString& p = message.m_params[i];
        if (p.IsEmpty())
            return false;
        if (p.GetLength() >= 2 && (IsChannelChar(p[0]) || (p[0] == '@' && IsChannelChar(p[1])))) {
            *channel = &p;
            return true;
        }
    }
    return false;
}

// Takes over the request: with no network window it is freed here, otherwise the pointer leaves
// with the message and must not be used afterwards. SendMessage waits for the handler, so its
// result can serve as the id; 0 means that nothing was registered.
int Register(IRCNotifyRequest* request)
{
    if (!IsWindow(g_state.networkWnd)) {
        delete request;
        return 0;
    }
    return int(SendMessage(g_state.networkWnd, UM_AddNotifyRequest, reinterpret_cast<WPARAM>(request), 0));
}

}  // namespace

IRCNotifyRequest::IRCNotifyRequest(DWORD type, HWND target, int flags, int priority)
    : m_target(target), m_type(type), m_flags(flags), m_priority(priority)
{
}

int IRCNotifyRequest::AddByChannel(DWORD type, CWnd* target, int priority, const CString& channel)
{
    auto* request = new IRCNotifyRequest(type, target->GetSafeHwnd(), matchChannel, priority);
    request->m_channel = channel;
    return Register(request);
}

int IRCNotifyRequest::AddByNumeric(CWnd* target, int priority, const CString& channel, int numeric)
{
    auto* request = new IRCNotifyRequest(C_imServerNumeric::Type, target->GetSafeHwnd(), matchChannel | matchNumeric,
                                         priority);
    request->m_channel = channel;
    request->m_numeric = numeric;
    return Register(request);
}

int IRCNotifyRequest::Add(DWORD type, CWnd* target, int flags, int priority, const IRCAddress* mask,
                          const CString* channel, const CString* text, int numeric)
{
    auto* request = new IRCNotifyRequest(type, target->GetSafeHwnd(), flags, priority);
    if (mask)
        request->m_mask = *mask;
    if (channel)
        request->m_channel = *channel;
    if (text)
        request->m_text = *text;
    request->m_numeric = numeric;
    return Register(request);
}

// The conditions add up: one that fails rejects the message, and a request without flags accepts
// whatever it is offered.
bool IRCNotifyRequest::Matches(const CIRCMessage& message) const
{
    if ((m_flags & matchSender) && !m_mask.MatchesMask(message.m_sender))
        return false;
    if (m_flags & matchChannel) {
        const CString* channel = nullptr;
        if (!FindChannel(message, &channel) || m_channel.CompareNoCase(*channel) != 0)
            return false;
    }
    if (m_flags & matchText) {
        // Kinds without a filter text never match a text filter.
        const CString* text = message.FilterText();
        if (text == nullptr || m_text.CompareNoCase(*text) != 0)
            return false;
    }
    if (m_flags & matchNumeric) {
        // The type has to be tested before the cast, since other kinds of message have no
        // m_numeric.
        if ((message.m_type & 0xFF) != C_imServerNumeric::Type ||
            static_cast<const C_imServerNumeric&>(message).m_numeric != m_numeric)
            return false;
    }
    return true;
}
