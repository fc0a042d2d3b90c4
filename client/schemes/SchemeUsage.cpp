/*
 * Decides whether a scheme applies to a window by testing wildcard masks, first against the server
 * and then against the one list that fits the kind of target. The usage page works on the same
 * lists through a mode and a line of space-separated masks, which Words splits and Joined puts
 * together again. The mode is not stored but derived from which lists hold something.
 */
#include "schemes/SchemeUsage.h"

#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"

namespace {

// One matching mask is enough; an empty list matches nothing.
BOOL AnyMatches(const std::vector<CString>& masks, const CString& text)
{
    for (const CString& mask : masks) {
        if (WildcardMatch(text, mask))
            return TRUE;
    }
    return FALSE;
}

// Looks for the literal mask "*"; a mask such as "#*" does not count.
bool HasStar(const std::vector<CString>& masks)
{
    for (const CString& mask : masks) {
        if (mask == "*")
            return true;
    }
    return false;
}

std::vector<CString> Words(const CString& text)
{
    std::vector<CString> words;
    const std::string& s = text.str();
    for (std::size_t at = 0; at < s.size();) {
        std::size_t end = s.find(' ', at);
        if (end == std::string::npos)
            end = s.size();
        // Skips the empty piece between adjacent spaces: "a  b" gives just "a" and "b".
        if (end > at)
            words.emplace_back(s.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

CString Joined(const std::vector<CString>& masks)
{
    CString text;
    for (const CString& mask : masks)
        text += mask + " ";
    return text;
}

}  // namespace

CSchemeUsage::CSchemeUsage() : m_channels{"*"}, m_nicks{"*"}, m_windows{"*"}, m_servers{"*"} {}

BOOL CSchemeUsage::Matches(const CWnd* window) const
{
    return Matches(SchemeTargetOf(window));
}

BOOL CSchemeUsage::Matches(const SchemeTarget& target) const
{
    // The server list can veto every kind of target, so emptying it switches the scheme off for
    // all windows here.
    if (!AnyMatches(m_servers, g_state.serverName))
        return FALSE;
    switch (target.kind) {
    case SchemeTarget::Channel: return AnyMatches(m_channels, target.name);
    case SchemeTarget::BuiltIn: return AnyMatches(m_windows, target.name);
    case SchemeTarget::Nick: return AnyMatches(m_nicks, target.name);
    case SchemeTarget::Unknown: break;
    }
    return FALSE;
}

BOOL CSchemeUsage::MatchesName(const CString& name) const
{
    if (name.Left(1) == "#")
        return AnyMatches(m_channels, name);
    // The "~" is only a marker and is cut off: "~CMOTDWindow" is tested as "CMOTDWindow".
    if (name.Left(1) == "~")
        return AnyMatches(m_windows, name.Mid(1));
    return AnyMatches(m_nicks, name);
}

// Channels win over nicks, and nicks over windows. A new usage, with "*" in each list, therefore
// reads as AllChannels, and BuiltIns is the answer whenever the first two lists are empty.
int CSchemeUsage::GetMode() const
{
    if (!m_channels.empty())
        return HasStar(m_channels) ? AllChannels : Channels;
    if (m_nicks.empty())
        return BuiltIns;
    return HasStar(m_nicks) ? AllPrivate : PrivateChats;
}

CString CSchemeUsage::GetModeText() const
{
    switch (GetMode()) {
    case Channels: return Joined(m_channels);
    case PrivateChats: return Joined(m_nicks);
    case BuiltIns: return Joined(m_windows);
    }
    // The two "all" modes have no list to show, so asking for their text is reported as a bug.
    ReportBug(__FILE__, __LINE__);
    return CString();
}

void CSchemeUsage::SetMode(int mode, const CString& text)
{
    // All three lists are emptied first because GetMode goes by the first one filled; the server
    // list stays as it is.
    m_channels.clear();
    m_nicks.clear();
    m_windows.clear();
    switch (mode) {
    case AllChannels: m_channels.push_back("*"); break;
    case AllPrivate: m_nicks.push_back("*"); break;
    case Channels: m_channels = Words(text); break;
    case PrivateChats: m_nicks = Words(text); break;
    case BuiltIns: m_windows = Words(text); break;
    default: ReportBug(__FILE__, __LINE__); break;
    }
}

CString CSchemeUsage::GetServerText() const
{
    return Joined(m_servers);
}

void CSchemeUsage::SetServerText(const CString& text)
{
    m_servers = Words(text);
}
