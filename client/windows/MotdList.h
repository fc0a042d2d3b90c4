// CMotdList: the first line of the last message of the day seen from each server, kept in the
// settings section "MOTDs", so that a server's MOTD window opens only when its MOTD changed.
#pragma once

#include "base/String.h"
#include "core/vec.h"

class CMotdList {
public:
    // Reads the list; an entry with an empty server name ends it, whatever "Count" says.
    CMotdList();
    // Saves the list when it changed.
    ~CMotdList();
    CMotdList(const CMotdList&) = delete;
    CMotdList& operator=(const CMotdList&) = delete;

    // Writes "Count" and every entry, only when something changed since the last save.
    void Save();
    // 1 when the MOTD is new and is to be shown: the server is not known yet, or its stored
    // first line differs (it is then replaced); 0 when the stored line is the same. A server
    // without a name is never stored: its MOTD is always new.
    int CheckFirstLine(const CString& server, const CString& firstLine);
    // Forgets the server (exact name), so that its next MOTD is shown again.
    void RemoveServer(const CString& server);

private:
    int Find(const CString& server) const;

    vec<CString> m_servers;
    vec<CString> m_firstLines;
    int m_changed = 0;
};

// The client's one MOTD store, made at start-up and deleted (saving it) at exit; null otherwise.
extern CMotdList* g_motdList;
