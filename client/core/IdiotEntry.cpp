/*
 * Turns an ignore entry into display text and tests addresses against its masks.
 */
#include "core/IdiotEntry.h"

#include "base/Time.h"

#include <algorithm>

CString IdiotEntry::LastEncounterText() const
{
    // Idiots heads its history notes with this text, so m_date must be set before it is called.
    return CTime(time_t(m_date)).Format("%a %b %e %H:%M:%S %Y");
}

CString IdiotEntry::MasksText() const
{
    CString text;
    for (const IRCAddress& mask : m_masks) {
        if (!text.IsEmpty())
            text += ", ";
        text += mask.Format();
    }
    return text;
}

CString IdiotEntry::NicksText() const
{
    CString text;
    for (const CString& nick : m_nicks) {
        if (!text.IsEmpty())
            text += ", ";
        text += nick;
    }
    return text;
}

void IdiotEntry::AddNick(const CString& nick)
{
    // A nick already present keeps its place, so the list stays in order of first use.
    if (std::find(m_nicks.begin(), m_nicks.end(), nick) == m_nicks.end())
        m_nicks.push_back(nick);
}

BOOL IdiotEntry::AnyMaskMatches(const CString& text) const
{
    // An entry without masks matches nothing.
    return std::any_of(m_masks.begin(), m_masks.end(),
                       [&](const IRCAddress& mask) { return mask.MatchesMask(text) != FALSE; });
}
