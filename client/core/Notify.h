// Notify: the nicks whose presence on IRC the user follows (registry section "Notify"). Every
// poll, while connected, asks the server with ISON which of them are online and reports who
// joined or left IRC. Entry 0 is always NickServ, hidden from the user: its coming and going
// become the services-up and services-down messages, and its coming identifies the user's
// registered nicks. A poll left unanswered for more than two minutes means the connection is
// dead, and the server socket is reset. The one instance is g_notify, owned by the preferences.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Types.h"

#include <vector>

class CListBox;

class Notify {
public:
    // The hidden entry 0: the services' nick, reserved from the user's entries.
    static constexpr const char* ServicesNick = "NickServ";
    // An ISON line without its CR LF: the protocol's 512 bytes less the line end.
    static constexpr int MaxLineLength = 510;
    // A poll unanswered for longer than this resets the connection.
    static constexpr ULONGLONG DeadConnectionMs = 120000;

    // Loads the section. A damaged entry (an empty nick) is left out, with a warning, and the
    // list counts as modified, so that the next save writes it clean.
    Notify();
    Notify(const Notify&) = delete;
    Notify& operator=(const Notify&) = delete;

    // Writes the user's nicks when the list changed since it was loaded or last saved.
    void Save();

    // Appends the nick, offline. FALSE, changing nothing, for an empty nick, the services' nick
    // or a nick already listed (as FindNick finds it).
    BOOL AddNick(const CString& nick);
    // Removes the user's entry that FindNick finds; a nick not listed is a bug report. The notify
    // window drops it too.
    void RemoveNick(const CString& nick);
    // The index of the user's entry for the nick, compared as servers compare nicks; from 1
    // (entry 0, the services' watcher, is never found). -1 when absent.
    int FindNick(const CString& nick) const;
    static BOOL IsReserved(const CString& nick);
    // Refills the list box with the user's nicks (entry 1 on), keeping the selection.
    void FillList(CListBox& list) const;

    // The periodic poll: while disconnected, everyone goes offline (and the services down);
    // while a poll is outstanding, only the dead-connection check; otherwise a new ISON line.
    void Poll();
    // Forgets the outstanding poll and the lag, then polls: the connection is new.
    void Reset();
    // Milliseconds: while a poll is outstanding, the time since it was sent when that is more
    // than the last lag; otherwise the last lag (the reply time of the last poll).
    ULONGLONG TimeSinceReply() const;
    // The trailing text of the ISON reply (numeric 303) to the outstanding poll: the nicks online.
    void HandleReply(const CString& text);

    // Entries including the services' entry 0.
    int GetCount() const { return int(m_entries.size()); }
    // An index outside the entries is a bug report and gives an empty nick, offline.
    CString GetNick(int index) const;
    BOOL IsOnline(int index) const;
    BOOL IsModified() const { return m_modified; }
    BOOL IsWaiting() const { return m_waiting; }

private:
    struct Entry {
        CString nick;
        int online = 0;
    };

    bool Valid(int index) const;
    void Identify() const;

    std::vector<Entry> m_entries;
    int m_polled = 0;         // entries from 0 that the outstanding or last poll named
    BOOL m_pollCut = FALSE;   // that poll left entries out: the line was full
    BOOL m_modified = FALSE;
    BOOL m_waiting = FALSE;
    ULONGLONG m_sendTime = 0;
    ULONGLONG m_lag = 0;
};

// The notify list; null before the preferences make it and after they have gone.
extern Notify* g_notify;
