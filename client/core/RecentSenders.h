// The addresses of recent message senders, oldest first, at most 200: they
// turn a nick into a full address and complete typed nick prefixes.
#pragma once

#include "base/String.h"
#include "irc/IRCAddress.h"
#include "core/vec.h"

#include <deque>
#include <string>
#include <unordered_map>

class RecentSenders {
public:
    static constexpr int MaxEntries = 200;
    // Entries below this index are not searched for repeats.
    static constexpr int FirstSearched = 25;

    // Called for every classified message whose sender is a user's prefix.
    void Add(const CString& prefix);
    // The oldest entry with exactly this nick, formatted; FALSE when none.
    BOOL FindByNick(const CString& nick, CString& out) const;
    // Tab completion: in, the typed prefix; out, what to insert after it
    // (empty when ambiguous). FALSE when no nick begins with it.
    BOOL CompletePrefix(CString& prefix) const;

    int GetCount() const { return m_senders.GetCount(); }
    const IRCAddress& GetAt(int index) const { return m_senders.GetAt(index); }

private:
    void Count(const std::string& key, int delta);

    vec<IRCAddress> m_senders;
    // Each entry formatted, made once as it comes: every line of a busy channel adds one entry
    // and moves another out of the searched part.
    std::deque<std::string> m_keys;
    // How often each formatted address occurs at FirstSearched or later, so
    // that Add needs no scan of up to 175 entries for every line.
    std::unordered_map<std::string, int> m_searched;
};

// The client's one list.
extern RecentSenders g_recentSenders;
