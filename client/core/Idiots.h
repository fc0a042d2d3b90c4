// Idiots: the user's persistent ignore list (registry section "Idiots"), and
// the flood guard that adds flooders to it. Private messages, notices and
// global events pass through FilterMessage before any window sees them;
// messages from people on the list are dropped, and the server is asked to
// silence them. Owned by the user preferences.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "irc/IRCAddress.h"
#include "core/IdiotEntry.h"

#include <ctime>
#include <deque>
#include <memory>
#include <vector>

class CIRCMessage;
class CListBox;
class CNetworkControl;
class IRCNotifyDelivery;

class Idiots {
public:
    // This many nick changes or CTCP messages from one user and host within
    // FloodSeconds make a flood: the last of them is dropped.
    static constexpr int FloodCount = 5;
    static constexpr int FloodSeconds = 10;
    static constexpr int FloodHistory = 30;
    // How long a new mask's watch catches the person's other user names.
    static constexpr int WatchSeconds = 900;
    // Entries without hold that were last seen longer ago are dropped at loading.
    static constexpr int KeepDays = 9;
    // What the settings can number ("%03i" entries, "%02i" masks and nicks):
    // adding more is refused with a note, so nothing is saved that loading drops.
    static constexpr int MaxEntries = 1000;
    static constexpr int MaxMasks = 100;
    static constexpr int MaxNicks = 100;

    // Loads the list from the settings.
    Idiots();
    Idiots(const Idiots&) = delete;
    Idiots& operator=(const Idiots&) = delete;

    // Writes the whole section when anything changed since the last save.
    void Save();

    int GetCount() const { return int(m_entries.size()); }
    // A bad index is a bug report and gives an empty entry.
    IdiotEntry& GetAt(int index);

    // 1 when the entry catches the sender; the entry then notes the encounter
    // and the server is asked to silence the sender.
    BOOL Matches(IdiotEntry& entry, const IRCAddress& address);
    // Adds the address to the entry that catches it, or to a new entry with
    // the reason. nickMask: the address is a "nick!*@*" mask, kept as it is.
    // FALSE, after a note, when the list or the entry is full.
    BOOL AddAddress(const IRCAddress& address, const CString& reason, BOOL nickMask);
    // When connected, lifts the entry's silences first.
    void RemoveEntry(int index);

    // The notification handler: finishes the delivery (dropping the message)
    // or passes it on.
    LRESULT FilterMessage(CIRCMessage* message, IRCNotifyDelivery* cursor);

    // Subscribes the target, which hands the deliveries of these requests to
    // FilterMessage, to private messages, notices and global events.
    void Subscribe(CNetworkControl& control, HWND target, int priority);
    BOOL IsFilterRequest(int id) const;

    void SetModified() { m_modified = 1; }

    // Refills the list box of the preferences, one row per entry ("nicks", tab, "masks",
    // tab, "reason"), keeping the selection.
    void FillList(CListBox& list) const;

private:
    struct Arrival {
        CString userHost;
        time_t time;
    };

    int Find(const IRCAddress& address) const;
    // asked: the user's own add, told of every refusal; other traffic is
    // told once, so that it cannot fill the pane with notes.
    BOOL AddToEntry(IdiotEntry& entry, const IRCAddress& address, bool asked);
    // Null, after a note, when the list is full.
    IdiotEntry* NewEntry(const IRCAddress& address, const CString& reason, BOOL nickMask, bool asked);
    void Silence(const IRCAddress& address);
    // TRUE when the message trips the flood guard.
    BOOL IsFlood(const IRCAddress& sender);
    void Load();

    std::vector<std::unique_ptr<IdiotEntry>> m_entries;
    IdiotEntry m_fallback;
    int m_modified = 0;
    bool m_toldFull = false;
    std::deque<Arrival> m_arrivals;
    int m_requestIds[3] = {0, 0, 0};
};
