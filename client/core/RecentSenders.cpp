/*
 * Keeps a bounded list of sender addresses, with their formatted texts in a parallel deque and a
 * count of the texts in the searched part. Add refuses a sender already counted there, drops the
 * oldest entry when full, then appends. The three containers must change together, or the counts
 * stop matching the entries.
 */
#include "core/RecentSenders.h"

RecentSenders g_recentSenders;

void RecentSenders::Count(const std::string& key, int delta)
{
    auto it = m_searched.try_emplace(key, 0).first;
    it->second += delta;
    if (it->second <= 0)
        m_searched.erase(it);
}

void RecentSenders::Add(const CString& prefix)
{
    if (m_searched.count(prefix.str()))
        return;
    if (m_senders.GetCount() >= MaxEntries) {
        // The entry at FirstSearched moves below it when the oldest goes.
        if (m_senders.GetCount() > FirstSearched)
            Count(m_keys[FirstSearched], -1);
        // Both fronts go together, so index i means the same entry in m_senders and m_keys.
        m_senders.Remove(0);
        m_keys.pop_front();
    }
    IRCAddress address;
    address.Parse(prefix);
    m_senders.Add(address);
    m_keys.push_back(address.Format().str());
    // The 26th entry lands at index 25 and is the first one counted.
    if (m_senders.GetCount() - 1 >= FirstSearched)
        Count(m_keys.back(), +1);
}

BOOL RecentSenders::FindByNick(const CString& nick, CString& out) const
{
    for (int i = 0; i < m_senders.GetCount(); ++i) {
        if (m_senders.GetAt(i).nick == nick) {
            out = m_senders.GetAt(i).Format();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL RecentSenders::CompletePrefix(CString& prefix) const
{
    const int n = prefix.GetLength();
    const CString* match = nullptr;
    for (int i = 0; i < m_senders.GetCount(); ++i) {
        const CString& nick = m_senders.GetAt(i).nick;
        if (nick.Left(n).CompareNoCase(prefix) != 0)
            continue;
        if (match == nullptr) {
            match = &nick;
        } else if (nick.CompareNoCase(*match) != 0) {
            prefix.Empty();
            return TRUE;
        }
    }
    if (match == nullptr)
        return FALSE;
    // Typed "al" with only "Alice" known gives "ice".
    prefix = match->Mid(n);
    return TRUE;
}
