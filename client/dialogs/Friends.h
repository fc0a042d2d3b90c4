// CFriends: people the client trusts, each with a wildcard mask (nickname!username@host) and
// a friend level, kept in the registry section "Friends" ("Count", then "%08iNickname",
// "%08iMask", "%08iLevel"). Owned by the user preferences, which install FindLevel as the
// core's friend-level lookup; the preferences' "People" page edits it.
#pragma once

#include "base/String.h"
#include "irc/IRCAddress.h"

#include <vector>

class CTabListBox;

class CFriends {
public:
    // Entries read at most, whatever a damaged "Count" says.
    static constexpr int kMaxEntries = 10000;

    // Loads the section.
    CFriends();
    // Saves.
    ~CFriends();
    CFriends(const CFriends&) = delete;
    CFriends& operator=(const CFriends&) = delete;

    // Writes the section when anything changed.
    void Save();

    void Add(const CString& nickname, const CString& mask, int level);
    int GetCount() const { return int(m_nicknames.size()); }
    CString GetNickname(int index) const;
    CString GetMask(int index) const;
    int GetLevel(int index) const;
    void SetLevel(int index, int level);
    void Remove(int index);

    // Refills the list box ("nickname", tab, "mask", tab, level), keeping the selected row's
    // index.
    void FillList(CTabListBox& list) const;
    // The level of the first friend (in list order) whose mask matches "nick!user@host"; 0
    // when none does.
    int FindLevel(const CString& address) const;

private:
    BOOL Valid(int index) const;

    std::vector<CString> m_nicknames;
    std::vector<IRCAddress> m_masks;
    std::vector<int> m_levels;
    int m_changed = 0;
};
