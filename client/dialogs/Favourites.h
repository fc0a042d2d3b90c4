// CFavourites: the user's favourite channels with their last known topic and an auto-join
// switch, kept in the registry section "Favourites" ("Count", then "%08iChannel",
// "%08iTopic", "%08iAutoJoin"). Owned by the user preferences, which save it; the join
// window's pages edit it, channel windows record topics and the main frame's start-up step
// auto-joins.
#pragma once

#include "base/String.h"

#include <vector>

class CTabListBox;

class CFavourites {
public:
    // Entries read at most, whatever a damaged "Count" says.
    static constexpr int kMaxEntries = 10000;
    static constexpr const char* kNoTopic = "< not yet updated >";

    // Loads the section.
    CFavourites();

    // Writes the section when anything changed.
    void Save();

    int GetCount() const { return int(m_channels.size()); }
    // Appends the channel (no duplicate check) with no topic yet and auto-join off.
    void Add(const CString& channel);
    // The first entry of that name without regard to case; -1 when there is none.
    int Find(const CString& channel) const;
    CString GetChannel(int index) const;
    CString GetTopic(int index) const;
    BOOL GetAutoJoin(int index) const;
    void SetTopic(int index, const CString& topic);
    void ToggleAutoJoin(int index);
    void Remove(int index);

    // Refills the list box ("channel", tab, "topic", tab, "Yes" or "No"), keeping the
    // selected row's index.
    void FillList(CTabListBox& list) const;
    // Opens a channel window for every entry with auto-join on, in list order.
    void AutoJoin() const;

private:
    // FALSE after a bug report for an index outside the list.
    BOOL Valid(int index) const;

    std::vector<CString> m_channels;
    std::vector<CString> m_topics;
    std::vector<int> m_autoJoin;
    int m_changed = 0;
};
