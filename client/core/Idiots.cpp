/*
 * Keeps the ignore list and stops messages from the people on it. Load reads the entries from the
 * profile, and Save writes them back when the list or an entry is marked as modified. Subscribe
 * places the filter among the message subscribers; FilterMessage then either passes a message to
 * the next subscriber or ends its delivery. On the way Matches refreshes the entry that caught the
 * sender, and IsFlood can lead to a new entry.
 */
#include "core/Idiots.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "irc/ColourCodes.h"
#include "core/CurrentOutput.h"
#include "core/FriendLevel.h"
#include "core/GlobalState.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessagePrefs.h"
#include "core/NetworkControl.h"
#include "core/ReportBug.h"
#include "core/SilenceList.h"
#include "core/Utilities.h"
#include "irc/imGlobalEvent.h"
#include "irc/imNick.h"
#include "irc/imNotice.h"
#include "irc/imPRIVMSG.h"
#include "ui/ListBox.h"
#include "ui/WinApp.h"

#include <algorithm>

namespace {

constexpr const char* Section = "Idiots";

int Now()
{
    return int(GetWallTime());
}

CString Name(const char* format, int entry)
{
    CString name;
    name.Format(format, entry);
    return name;
}

// Builds the key of one item of an entry: "%03iMask%02i" with entry 7 and item 2 gives
// "007Mask02".
CString Name(const char* format, int entry, int item)
{
    CString name;
    name.Format(format, entry, item);
    return name;
}

// Points into the message, so the address must not be used once the message is deleted. Kinds
// other than these three give null.
const IRCAddress* SenderOf(const CIRCMessage* message)
{
    if (auto* m = dynamic_cast<const C_imPRIVMSG*>(message))
        return &m->m_address;
    if (auto* m = dynamic_cast<const C_imNotice*>(message))
        return &m->m_address;
    if (auto* m = dynamic_cast<const C_imGlobalEvent*>(message))
        return &m->m_address;
    return nullptr;
}

// Nick changes and CTCP messages of every kind (actions, DCC offers and CTCP
// replies among them) count towards a flood.
bool CountsAsFlood(int type)
{
    // Both bits of 0x201 must be set: a type of 0x0601 counts, 0x0401 does not.
    return type == C_imNick::Type || (type & 0xFFFF & 0x201) == 0x201;
}

}  // namespace

// The application object must exist by now, or Load returns at once and the list starts empty.
Idiots::Idiots()
{
    Load();
}

// The reference stays valid while entries are added, because the vector holds pointers, but not
// after RemoveEntry for that entry. A bad index yields a blank spare entry, and what is written to
// it is lost at the next bad index.
IdiotEntry& Idiots::GetAt(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("vec.h", 139);
        m_fallback = IdiotEntry();
        return m_fallback;
    }
    return *m_entries[std::size_t(index)];
}

void Idiots::Load()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const int now = Now();
    const int count = std::clamp(int(app->GetProfileInt(Section, "Count", 0)), 0, MaxEntries);
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<IdiotEntry>();
        entry->m_hold = app->GetProfileInt(Section, Name("%03iHold", i), 0) != 0;
        entry->m_date = int(app->GetProfileInt(Section, Name("%03iDate", i), 0));
        // Whole days are compared, so an entry aged KeepDays days and 23 hours still stays. Held
        // entries stay at any age. The subtraction is done in 64 bits so that an odd stored date
        // cannot overflow it.
        if (!entry->m_hold && ((long long)(now) - entry->m_date) / 86400 > KeepDays)
            continue;
        entry->m_history = app->GetProfileString(Section, Name("%03iHistory", i), "");
        entry->m_reason = app->GetProfileString(Section, Name("%03iReason", i), "");
        const int masks = std::clamp(int(app->GetProfileInt(Section, Name("%03iMaskCount", i), 0)), 0, MaxMasks);
        for (int m = 0; m < masks; ++m) {
            IRCAddress mask;
            mask.Parse(app->GetProfileString(Section, Name("%03iMask%02i", i, m), ""));
            entry->m_masks.push_back(mask);
        }
        const int nicks = std::clamp(int(app->GetProfileInt(Section, Name("%03iNickCount", i), 0)), 0, MaxNicks);
        for (int n = 0; n < nicks; ++n)
            entry->AddNick(app->GetProfileString(Section, Name("%03iNick%02i", i, n), ""));
        // The watch is not stored, so a loaded entry catches by its masks alone until a new mask
        // starts another watch.
        m_entries.push_back(std::move(entry));
    }
}

void Idiots::Save()
{
    const bool changed = m_modified || std::any_of(m_entries.begin(), m_entries.end(),
                                                   [](const auto& e) { return e->m_modified != 0; });
    CWinApp* app = AfxGetApp();
    if (!changed || !app)
        return;
    // Null for key and value deletes the whole section. Without this, a list that shrank from 5
    // entries to 3 would leave the keys of 003 and 004 behind.
    app->WriteProfileString(Section, nullptr, nullptr);
    app->WriteProfileInt(Section, "Count", GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        IdiotEntry& entry = *m_entries[std::size_t(i)];
        app->WriteProfileInt(Section, Name("%03iHold", i), entry.m_hold);
        app->WriteProfileInt(Section, Name("%03iDate", i), entry.m_date);
        app->WriteProfileString(Section, Name("%03iHistory", i), entry.m_history);
        app->WriteProfileString(Section, Name("%03iReason", i), entry.m_reason);
        app->WriteProfileInt(Section, Name("%03iMaskCount", i), int(entry.m_masks.size()));
        for (std::size_t m = 0; m < entry.m_masks.size(); ++m)
            app->WriteProfileString(Section, Name("%03iMask%02i", i, int(m)), entry.m_masks[m].Format());
        app->WriteProfileInt(Section, Name("%03iNickCount", i), int(entry.m_nicks.size()));
        for (std::size_t n = 0; n < entry.m_nicks.size(); ++n)
            app->WriteProfileString(Section, Name("%03iNick%02i", i, int(n)), entry.m_nicks[n]);
        entry.m_modified = 0;
    }
    m_modified = 0;
}

// Has side effects, unlike Find: a hit renews the date, which keeps the entry from expiring, and
// asks the server to silence the sender. A hit by the watch alone also records the new address;
// the sender is ignored even if the entry has no room for it.
BOOL Idiots::Matches(IdiotEntry& entry, const IRCAddress& address)
{
    const CString text = address.Format();
    if (entry.AnyMaskMatches(text)) {
        entry.m_date = Now();
        entry.m_modified = 1;
        Silence(address);
        return TRUE;
    }
    if (Now() < entry.m_watchUntil && entry.m_watchMask.MatchesMask(text)) {
        AddToEntry(entry, address, false);
        Silence(address);
        return TRUE;
    }
    return FALSE;
}

int Idiots::Find(const IRCAddress& address) const
{
    const CString text = address.Format();
    const int now = Now();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const IdiotEntry& entry = *m_entries[i];
        if (entry.AnyMaskMatches(text) || (now < entry.m_watchUntil && entry.m_watchMask.MatchesMask(text)))
            return int(i);
    }
    return -1;
}

// An address that is already caught goes into the first entry that catches it; reason and nickMask
// count only for a new entry.
BOOL Idiots::AddAddress(const IRCAddress& address, const CString& reason, BOOL nickMask)
{
    const int index = Find(address);
    if (index >= 0)
        return AddToEntry(*m_entries[std::size_t(index)], address, true);
    return NewEntry(address, reason, nickMask, true) != nullptr;
}

BOOL Idiots::AddToEntry(IdiotEntry& entry, const IRCAddress& address, bool asked)
{
    entry.m_modified = 1;
    // The date comes first because the history notes below print it through LastEncounterText.
    entry.m_date = Now();
    const CString text = address.Format();
    const bool newNick = std::find(entry.m_nicks.begin(), entry.m_nicks.end(), address.nick) == entry.m_nicks.end();
    // A nick that is already listed needs no room, so it does not make the entry full.
    bool full = newNick && int(entry.m_nicks.size()) >= MaxNicks;
    if (!full)
        entry.AddNick(address.nick);
    bool toughened = false;
    // Widening a mask is preferred to adding one: the first mask that would match with any user is
    // replaced in place. This takes no room, so it works even with MaxMasks masks.
    for (IRCAddress& mask : entry.m_masks) {
        const IRCAddress widened = mask.AnyUserMask();
        if (widened.MatchesMask(text)) {
            mask = widened;
            entry.m_history += entry.LastEncounterText() + "\r\nToughened mask: " + mask.Format() + "\r\nIdiot: " +
                               text + "\r\n\r\n";
            toughened = true;
            break;
        }
    }
    if (!toughened && int(entry.m_masks.size()) >= MaxMasks) {
        full = true;
    } else if (!toughened) {
        const IRCAddress added = address.AnyNickMask().MakeHostMask();
        entry.m_masks.push_back(added);
        entry.m_history += entry.LastEncounterText() + "\r\nAdded new mask: " + added.Format() + "\r\nIdiot: " + text +
                           "\r\n\r\n";
        // The watch follows the newest mask and lasts WatchSeconds from now; toughening a mask
        // does not extend it.
        entry.m_watchMask = added.AnyUserMask();
        entry.m_watchUntil = entry.m_date + WatchSeconds;
    }
    if (!full)
        return TRUE;
    // A request by the user is answered each time, an automatic one just once per entry, or every
    // further message could repeat the note. FALSE can also mean a partial success, such as a mask
    // toughened but the nick left out.
    if (asked || !entry.m_toldFull) {
        CString note;
        note.Format("%s- The idiot-list entry that catches %s is full (at most %i masks and %i nicks): its new mask "
                    "or nick was not added.",
                    MessageColour(14), text, MaxMasks, MaxNicks);
        WriteToCurrentOutput(note);
        entry.m_toldFull = true;
    }
    return FALSE;
}

IdiotEntry* Idiots::NewEntry(const IRCAddress& address, const CString& reason, BOOL nickMask, bool asked)
{
    if (GetCount() >= MaxEntries) {
        if (asked || !m_toldFull) {
            CString note;
            note.Format("%s- The idiot-list in Prefs is full (%i entries): %s was not added. Remove some to make room.",
                        MessageColour(14), MaxEntries, address.Format());
            WriteToCurrentOutput(note);
            m_toldFull = true;
        }
        // Null tells the caller that nothing was added. RemoveEntry clears m_toldFull, so a list
        // that fills up again is reported again.
        return nullptr;
    }
    auto entry = std::make_unique<IdiotEntry>();
    entry->m_modified = 1;
    entry->m_date = Now();
    entry->m_reason = reason;
    entry->AddNick(address.nick);
    // A nick mask has no host to widen and no watch to keep.
    const IRCAddress mask = nickMask ? address : address.AnyNickMask().MakeHostMask();
    entry->m_masks.push_back(mask);
    if (!nickMask) {
        entry->m_watchMask = mask.AnyUserMask();
        entry->m_watchUntil = entry->m_date + WatchSeconds;
    }
    entry->m_history = entry->LastEncounterText() + "\r\nIgnored mask: " + mask.Format() + "\r\nIdiot: " +
                       address.Format() + "\r\nReason: " + reason + "\r\n\r\n";
    m_entries.push_back(std::move(entry));
    m_modified = 1;
    return m_entries.back().get();
}

// The mask ignores the nick, so a change of nick needs no new SILENCE. The list of masks already
// sent keeps repeated messages from sending the same line again.
void Idiots::Silence(const IRCAddress& address)
{
    const CString mask = address.AnyNickMask().Format();
    if (g_silenceList.Contains(mask))
        return;
    g_silenceList.Add(mask);
    SendIRCLine("SILENCE +" + mask);
}

void Idiots::RemoveEntry(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("vec.h", 126);
        return;
    }
    const IdiotEntry& entry = *m_entries[std::size_t(index)];
    if (g_state.connected) {
        // The loop runs over a copy because Remove changes the list. It must come before the
        // erase, which frees the entry whose masks it tests.
        const std::vector<CString> silenced = g_silenceList.Masks();
        for (const CString& text : silenced) {
            if (entry.AnyMaskMatches(text)) {
                SendIRCLine("SILENCE -" + text);
                g_silenceList.Remove(text);
            }
        }
    }
    m_entries.erase(m_entries.begin() + index);
    m_modified = 1;
    m_toldFull = false;
}

// Compares user and host without the nick, so changing nicks does not reset the count.
BOOL Idiots::IsFlood(const IRCAddress& sender)
{
    const time_t now = GetWallTime();
    const CString userHost = sender.user + "@" + sender.host;
    const auto recent = std::count_if(m_arrivals.begin(), m_arrivals.end(), [&](const Arrival& a) {
        return a.userHost == userHost && now - a.time < FloodSeconds;
    });
    // The present message is not recorded yet and counts as one more: if FloodCount were 4, three
    // earlier arrivals within FloodSeconds would make this one a flood.
    if (recent >= FloodCount - 1)
        return TRUE;
    m_arrivals.push_back(Arrival{userHost, now});
    // Dropping the oldest arrival bounds the memory; arrivals of all senders share this room.
    if (int(m_arrivals.size()) > FloodHistory)
        m_arrivals.pop_front();
    return FALSE;
}

// Each path calls DeliverNext or EndDelivery exactly once, and neither the message nor the sender
// may be used afterwards. Friends are let through before the list is consulted, so a mask that
// covers them does no harm.
LRESULT Idiots::FilterMessage(CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    const IRCAddress* sender = SenderOf(message);
    if (sender == nullptr) {
        ReportBug("Idiots", 561);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (FriendLevel(sender->Format()) >= 1)
        return IRCNotifyList::DeliverNext(cursor, message);
    for (auto& entry : m_entries) {
        if (Matches(*entry, *sender)) {
            IRCNotifyList::EndDelivery(cursor, message);
            return 0;
        }
    }
    // What we send ourselves comes back through the server (a CTCP or an offer to our own nick):
    // counted, it would put the user on their own ignore list and drop all that follows.
    const bool own = !g_state.currentNick.IsEmpty() && sender->nick == g_state.currentNick;
    if (!own && CountsAsFlood(message->m_type) && IsFlood(*sender)) {
        // With a full list the flooding message is still dropped, and NewEntry has seen to the
        // notice.
        if (!NewEntry(*sender, "Automatic flood detect", FALSE, false)) {
            IRCNotifyList::EndDelivery(cursor, message);
            return 0;
        }
        CString note;
        note.Format("%s- Flooding: \x08%s%s%s\x08 (%s@%s) added to idiot-list in Prefs.", MessageColour(14),
                    MessageColour(5), AfterColourCode(sender->nick), MessageColour(13), sender->user, sender->host);
        // The note needs the sender, so it is built and written before EndDelivery deletes the
        // message.
        WriteToCurrentOutput(note);
        IRCNotifyList::EndDelivery(cursor, message);
        return 0;
    }
    return IRCNotifyList::DeliverNext(cursor, message);
}

// These are the kinds that SenderOf understands. Without flags each request takes all messages of
// its kind and its subkinds. The priority must exceed that of the windows to be shielded, since
// delivery goes from high to low.
void Idiots::Subscribe(CNetworkControl& control, HWND target, int priority)
{
    const DWORD kinds[] = {C_imPRIVMSG::Type, C_imNotice::Type, C_imGlobalEvent::Type};
    for (int i = 0; i < 3; ++i)
        m_requestIds[i] = control.AddRequest(new IRCNotifyRequest(kinds[i], target, 0, priority));
}

BOOL Idiots::IsFilterRequest(int id) const
{
    // A request that could not be registered has the id 0, so 0 must not count as a match.
    return id != 0 && std::find(std::begin(m_requestIds), std::end(m_requestIds), id) != std::end(m_requestIds);
}

void Idiots::FillList(CListBox& list) const
{
    // ResetContent loses the selection, so it is read first and restored by position. If row 4 was
    // selected and only 4 rows remain, row 3 is chosen.
    const int selected = list.GetCurSel();
    list.ResetContent();
    const int stops[] = {100, 215};
    list.SetTabStops(2, stops);
    for (const auto& entry : m_entries)
        list.AddString(entry->NicksText() + "\t" + entry->MasksText() + "\t" + entry->m_reason);
    if (selected >= 0 && list.GetCount() > 0)
        list.SetCurSel(selected < list.GetCount() ? selected : list.GetCount() - 1);
}
