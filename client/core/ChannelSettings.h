// The per-channel settings (password, window rectangle, logging), kept in the
// registry section "Channels" as "Count" and "%08iName", "%08iPassword" ... per
// entry. Channel names match without regard to case; asking about a channel
// not seen before adds an entry for it.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <vector>

class ChannelSettings {
public:
    // Loads the section.
    ChannelSettings();

    CString GetPassword(const CString& channel);
    RECT GetPosition(const CString& channel);
    int GetLogging(const CString& channel);
    void SetPassword(const CString& channel, const CString& password);
    void SetPosition(const CString& channel, const RECT& rect);
    void SetLogging(const CString& channel, int logging);
    // Whether the channel has an entry yet (asking for a field makes one).
    bool Has(const CString& channel) const;

    // Writes the section when something changed.
    void Save();

private:
    struct Entry {
        CString name;
        CString password;
        RECT position;
        int logging;
    };

    // The entry of the channel, added with the defaults when there is none.
    Entry& Find(const CString& channel);
    // Cascaded from the top left, two thirds of the main window's client area.
    RECT DefaultPosition();

    std::vector<Entry> m_entries;
    int m_cascade = 0;   // grows by 5 with every entry added in this run
    bool m_changed = false;
};
