// One person on the ignore list: the masks that catch them, the nicks they
// used, when they were last seen and what happened.
#pragma once

#include "base/String.h"
#include "irc/IRCAddress.h"

#include <vector>

class IdiotEntry {
public:
    // The date as local time ("Sun Jan  5 14:03:09 1997").
    CString LastEncounterText() const;
    // The masks formatted and joined with ", "; the nicks likewise.
    CString MasksText() const;
    CString NicksText() const;
    void AddNick(const CString& nick);
    // One of the masks (not the watch) matches the address or mask text.
    BOOL AnyMaskMatches(const CString& text) const;

    int m_modified = 0;
    // Seconds since 1970, 32 bits as the settings keep it (good until 2038).
    int m_date = 0;
    std::vector<IRCAddress> m_masks;
    std::vector<CString> m_nicks;
    CString m_history;
    CString m_reason;
    int m_hold = 0;
    // The newest mask with any user; until m_watchUntil it catches the
    // person's other user names on the same hosts.
    IRCAddress m_watchMask;
    int m_watchUntil = 0;
    // The user was told that the entry holds all the masks or nicks it can.
    bool m_toldFull = false;
};
