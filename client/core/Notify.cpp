/*
 * Turns periodic ISON replies into news of who came and went, by comparing each polled entry with
 * the state kept from earlier replies. Poll sends one line and sets m_waiting; HandleReply accepts
 * a reply while that flag is set and clears it. Between the two, m_polled says how many entries
 * from the front the line named, so the order of m_entries matters and a removal has to adjust it.
 * Entry 0 takes part in the poll but is skipped wherever the user's own nicks are listed, searched
 * or saved.
 */
#include "core/Notify.h"

#include "base/Clock.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/MainFrm.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/IRCCase.h"
#include "irc/MessagePrefs.h"
#include "irc/imServicesDown.h"
#include "irc/imServicesUp.h"
#include "schemes/SoundSystem.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/WindowApi.h"
#include "windows/NotifyWindow.h"
#include "windows/SwitchBarWnd.h"

#include <algorithm>
#include <string_view>

Notify* g_notify = nullptr;

namespace {

const char* const Section = "Notify";
// A count beyond this is damage, not a list of people.
const int MaxEntries = 65536;

// Where IDENTIFY goes: the services' host is a setting ("Services", "Host"); an empty one
// addresses NickServ by nick alone, as networks whose services refuse nick@host require.
CString ServicesTarget()
{
    // Without an application object the host is empty too, so the target falls back to the bare
    // nick.
    CWinApp* app = AfxGetApp();
    const CString host = app ? app->GetProfileString("Services", "Host", "services.dal.net") : CString();
    return host.IsEmpty() ? CString(Notify::ServicesNick) : CString(Notify::ServicesNick) + "@" + host;
}

// Made locally and handed to the network window, which delivers and frees it.
void DispatchLocal(CIRCMessage* message)
{
    // SendMessage returns after the window has handled the message, so the callers' next steps run
    // once it has been delivered. Without a window nobody takes ownership, and the message is
    // deleted here.
    if (IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(message), 0);
    else
        delete message;
}

// The views point into the text's own buffer, so the text must outlive them unchanged. Runs of
// spaces give no empty words: "a  b" yields "a" and "b", because at index 2 the end equals the
// start.
std::vector<std::string_view> Words(const CString& text)
{
    std::vector<std::string_view> words;
    const std::string_view s = text.view();
    for (std::size_t at = 0; at < s.size();) {
        std::size_t end = s.find(' ', at);
        if (end == std::string_view::npos)
            end = s.size();
        if (end > at)
            words.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Whole words are compared, so "Bob" is not found in a reply that names only "Bobby".
bool Contains(const std::vector<std::string_view>& words, const CString& nick)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return IRCEqualNoCase(w, nick.view()); });
}

}  // namespace

Notify::Notify()
{
    // Goes in before the settings are read, so that the user's nicks start at index 1 even when
    // there is no application to load from.
    m_entries.push_back(Entry{ServicesNick});
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const int count = std::clamp(int(app->GetProfileInt(Section, "Count", 0)), 0, MaxEntries);
    for (int i = 0; i < count; ++i) {
        const CString nick = app->GetProfileString(Section, ListEntryName(i), "");
        if (nick.IsEmpty()) {
            // An empty nick would be "online" with everyone and break the ISON line.
            m_modified = TRUE;
            continue;
        }
        m_entries.push_back(Entry{nick});
    }
    if (m_modified)
        AfxMessageBox("There was a problem loading notify settings from the registry - some of the nicks you had on "
                      "notify appear to have been lost from the list.",
                      MB_OK | MB_ICONEXCLAMATION);
}

void Notify::Save()
{
    CWinApp* app = AfxGetApp();
    if (!m_modified || !app)
        return;
    // Cleared first, so that nicks removed since do not linger behind the count.
    app->WriteProfileString(Section, nullptr, nullptr);
    // Entry 0 is not stored, so stored numbers run one behind the indexes: with three entries,
    // Count is 2 and entries 1 and 2 are written under numbers 0 and 1, as the constructor reads
    // them.
    app->WriteProfileInt(Section, "Count", GetCount() - 1);
    for (int i = 1; i < GetCount(); ++i)
        app->WriteProfileString(Section, ListEntryName(i - 1), m_entries[std::size_t(i)].nick);
    m_modified = FALSE;
}

BOOL Notify::IsReserved(const CString& nick)
{
    return IRCEqualNoCase(nick.view(), ServicesNick);
}

BOOL Notify::AddNick(const CString& nick)
{
    // FindNick starts at index 1 and cannot see entry 0, hence the separate test for the services'
    // nick.
    if (nick.IsEmpty() || IsReserved(nick) || FindNick(nick) >= 0)
        return FALSE;
    // Appending puts the nick at or beyond m_polled, so a reply already on its way does not
    // mistake it for someone offline.
    m_entries.push_back(Entry{nick});
    m_modified = TRUE;
    return TRUE;
}

void Notify::RemoveNick(const CString& nick)
{
    const int index = FindNick(nick);
    if (index < 0) {
        ReportBug("Notify", 338);
        return;
    }
    // Must precede the erase, since it reads the nick from the entry.
    if (g_notifyWindow)
        g_notifyWindow->RemoveNick(m_entries[std::size_t(index)].nick);
    // With entries 0 to 4 polled, m_polled is 5; erasing index 2 moves entry 4 to index 3, and
    // m_polled becomes 4 so that it still covers exactly the remaining polled entries.
    m_entries.erase(m_entries.begin() + index);
    // The outstanding poll's reply still answers for the nicks it named.
    if (index < m_polled)
        --m_polled;
    m_modified = TRUE;
}

int Notify::FindNick(const CString& nick) const
{
    for (int i = 1; i < GetCount(); ++i) {
        if (IRCEqualNoCase(m_entries[std::size_t(i)].nick.view(), nick.view()))
            return i;
    }
    return -1;
}

void Notify::FillList(CListBox& list) const
{
    // Read before the list is emptied. The selection is kept by row, not by nick: if row 4 was
    // selected and four rows remain, row 3 is selected.
    const int selected = list.GetCurSel();
    list.ResetContent();
    for (int i = 1; i < GetCount(); ++i)
        list.AddString(m_entries[std::size_t(i)].nick);
    if (selected >= 0 && list.GetCount() > 0)
        list.SetCurSel(selected < list.GetCount() ? selected : list.GetCount() - 1);
}

void Notify::Poll()
{
    if (!g_state.connected) {
        // Testing the flag sends the services-down message once per loss, not at every poll made
        // while disconnected.
        if (g_state.servicesUp) {
            g_state.servicesUp = 0;
            DispatchLocal(new C_imServicesDown);
        }
        // Starting again from offline makes the first reply after a reconnect report those present
        // as joined.
        for (Entry& entry : m_entries)
            entry.online = 0;
        // A poll on a connection that has gone is never answered.
        m_waiting = FALSE;
        if (g_notifyWindow)
            g_notifyWindow->RemoveAll();
        return;
    }
    if (m_waiting) {
        // Measured from the poll itself: a slow earlier reply (the lag) does not count.
        if (GetTickCount64() - m_sendTime > DeadConnectionMs && IsWindow(g_state.networkWnd))
            ::SendMessage(g_state.networkWnd, UM_ResetSocket, 0, 0);
        return;
    }
    CString line = "ISON :";
    int polled = 0;
    for (const Entry& entry : m_entries) {
        // The separating space counts towards the limit: "ISON :" and "NickServ" take 14
        // characters, and a five-letter nick brings the line to 20. The loop stops at the first
        // nick that does not fit instead of trying shorter ones, so that the polled entries stay
        // an unbroken run from 0, which m_polled can describe.
        const int separator = polled > 0 ? 1 : 0;
        if (line.GetLength() + separator + entry.nick.GetLength() > MaxLineLength)
            break;
        if (separator)
            line += " ";
        line += entry.nick;
        ++polled;
    }
    m_polled = polled;
    m_pollCut = polled < GetCount();
    m_waiting = TRUE;
    m_sendTime = GetTickCount64();
    // Its reply is told from the user's ISON replies by the order the requests went out.
    if (g_mainFrame)
        g_mainFrame->MarkNotifyPoll();
    SendIRCLine(line);
}

void Notify::Reset()
{
    // If this stayed set, Poll would take the waiting branch and send nothing on the new
    // connection.
    m_waiting = FALSE;
    m_lag = 0;
    Poll();
}

ULONGLONG Notify::TimeSinceReply() const
{
    if (!m_waiting)
        return m_lag;
    // With a last lag of 800 ms, a poll sent 300 ms ago still gives 800; after 5000 ms without a
    // reply it gives 5000. The value thus does not drop to zero at each new poll.
    return std::max(GetTickCount64() - m_sendTime, m_lag);
}

void Notify::HandleReply(const CString& text)
{
    if (!m_waiting)
        return;
    m_lag = GetTickCount64() - m_sendTime;
    m_waiting = FALSE;
    if (g_switchBar && IsWindow(g_switchBar->m_hWnd))
        g_switchBar->Invalidate(FALSE);

    const std::vector<std::string_view> online = Words(text);
    if (m_polled > 0) {
        Entry& services = m_entries[0];
        const bool up = Contains(online, services.nick);
        // While g_state.identify is off the entry stays offline, so turning it on makes the next
        // reply that names the services count as their arrival.
        if (up && !services.online && g_state.identify) {
            services.online = 1;
            g_state.servicesUp = 1;
            DispatchLocal(new C_imServicesUp);
            Identify();
        } else if (!up && services.online && g_state.servicesUp) {
            services.online = 0;
            g_state.servicesUp = 0;
            DispatchLocal(new C_imServicesDown);
        }
    }

    CString joined, left, unchecked;
    for (int i = 1; i < GetCount(); ++i) {
        Entry& entry = m_entries[std::size_t(i)];
        // Entries the poll did not name keep their last known state, and count as neither joined
        // nor left.
        if (i >= m_polled) {
            unchecked += entry.nick + " ";
            continue;
        }
        const bool on = Contains(online, entry.nick);
        // The window is told the state at each reply, not just on a change.
        if (g_notifyWindow) {
            if (on)
                g_notifyWindow->AddNick(entry.nick);
            else
                g_notifyWindow->RemoveNick(entry.nick);
        }
        if (on && !entry.online)
            joined += entry.nick + " ";
        else if (!on && entry.online)
            left += entry.nick + " ";
        entry.online = on ? 1 : 0;
    }
    // This also skips the warning about unchecked nicks below, so that it comes with a change and
    // not after every poll.
    if (joined.IsEmpty() && left.IsEmpty())
        return;
    PlaySoundEvent("Notify list");
    CString line;
    if (!joined.IsEmpty()) {
        line.Format("%s+ Joined IRC: %s%s", MessageColour(2), MessageColour(5), joined);
        WriteToCurrentOutput(line);
    }
    if (!left.IsEmpty()) {
        line.Format("%s+ Left IRC: %s%s", MessageColour(3), MessageColour(5), left);
        WriteToCurrentOutput(line);
    }
    // Nicks added since the poll are simply polled next time; only a full line leaves some out.
    if (m_pollCut && !unchecked.IsEmpty()) {
        line.Format("%s! Not checking nicks (notify list too long): %s%s", MessageColour(14), MessageColour(5),
                    unchecked);
        WriteToCurrentOutput(line);
    }
}

void Notify::Identify() const
{
    const CUserPrefs* prefs = g_state.userPrefs;
    if (!prefs)
        return;
    const CString target = ServicesTarget();
    // An empty nick ends the list, while a missing password skips just that nick: with passwords
    // for the first and third of three nicks, two lines are sent.
    for (int i = 0; i < 3; ++i) {
        if (prefs->m_Nickname[i].IsEmpty())
            break;
        if (prefs->m_NickPassword[i].IsEmpty())
            continue;
        SendIRCLine("PRIVMSG " + target + " :IDENTIFY " + prefs->m_Nickname[i] + " " + prefs->m_NickPassword[i]);
    }
}

bool Notify::Valid(int index) const
{
    // Index 0 is accepted, so callers that want the user's nicks alone must start at 1.
    if (index >= 0 && index < GetCount())
        return true;
    ReportBug("Notify", __LINE__);
    return false;
}

CString Notify::GetNick(int index) const
{
    return Valid(index) ? m_entries[std::size_t(index)].nick : CString();
}

BOOL Notify::IsOnline(int index) const
{
    return Valid(index) ? m_entries[std::size_t(index)].online : FALSE;
}
