/*
 * Builds subscription records, hands them to the network window and decides whether a message
 * passes a record's filters. The static Add functions fill a heap record and send it through
 * Register, whose result is the id the caller gets. On delivery, MessageChannel finds the channel
 * once and Matches compares it, with the other filters, against the fields that the record's flags
 * switch on. Matches does not compare m_type; the record's place in the tree stands for that.
 */
#include "irc/IRCNotifyRequest.h"

#include "base/Cp1252.h"
#include "core/GlobalState.h"
#include "irc/IRCMessage.h"
#include "core/PrivateMessages.h"
#include "irc/imServerNumeric.h"
#include "ui/Wnd.h"

#include <string_view>

namespace {

// Equal without regard to case; most requests differ in length already.
bool EqualNoCase(const CString& a, const CString& b)
{
    // Views give the lengths and characters without copying, and the fold to lower case runs only
    // where two characters differ.
    const std::string_view x = a.view(), y = b.view();
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != y[i] && Cp1252ToLower(x[i]) != Cp1252ToLower(y[i]))
            return false;
    }
    return true;
}

// Ownership ends here either way: the record is deleted when there is no window, otherwise it goes
// with the message. SendMessage waits for the handler, so its result can be returned as the id.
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
    // A null pointer leaves its field empty. The flags alone decide what is compared, so matchText
    // with a null text matches only an empty filter text.
    if (mask)
        request->m_mask = *mask;
    if (channel)
        request->m_channel = *channel;
    if (text)
        request->m_text = *text;
    request->m_numeric = numeric;
    return Register(request);
}

// The result points into the message and is valid only as long as the message is.
const CString* IRCNotifyRequest::MessageChannel(const CIRCMessage& message)
{
    if (message.m_params[0].IsEmpty())
        return &message.m_text;
    for (int i = 0; i < 3; ++i) {
        const CString& p = message.m_params[i];
        if (p.IsEmpty())
            return nullptr;
        const char* c = p.c_str();
        // The length test lets c[1] be read and rules out a lone "#".
        if (p.GetLength() >= 2 && (IsChannelChar(c[0]) || (c[0] == '@' && IsChannelChar(c[1]))))
            return &p;
    }
    return nullptr;
}

bool IRCNotifyRequest::Matches(const CIRCMessage& message, const CString* channel) const
{
    // Cheapest filters first.
    if (m_flags & matchNumeric) {
        // The low byte of a type code is its top-level kind (0x10101 gives 0x01). It must be
        // tested before the cast, which is valid only for a server numeric.
        if ((message.m_type & 0xFF) != C_imServerNumeric::Type ||
            static_cast<const C_imServerNumeric&>(message).m_numeric != m_numeric)
            return false;
    }
    if ((m_flags & matchChannel) && (channel == nullptr || !EqualNoCase(m_channel, *channel)))
        return false;
    if (m_flags & matchText) {
        // Kinds without a filter text never match a text filter.
        const CString* text = message.FilterText();
        if (text == nullptr || !EqualNoCase(m_text, *text))
            return false;
    }
    if ((m_flags & matchSender) && !m_mask.MatchesMask(message.m_sender))
        return false;
    return true;
}
