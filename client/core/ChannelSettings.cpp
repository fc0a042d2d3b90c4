/*
 * Holds the channel settings in memory between a load in the constructor and an explicit Save.
 * Getters and setters all go through Find, which adds a default entry for an unknown channel, so
 * even a getter can change the list. m_changed records that there is something to write, and Save
 * does nothing without it.
 */
#include "core/ChannelSettings.h"

#include "core/Utilities.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

namespace {

const char* const Section = "Channels";
// A count beyond this is damage, not a channel list.
const int MaxEntries = 65536;
// Channel names never hold a line feed, so it marks an entry that is missing.
const char* const Missing = "\n";

}  // namespace

ChannelSettings::ChannelSettings()
{
    CWinApp* app = AfxGetApp();
    int count = int(app->GetProfileInt(Section, "Count", 0));
    // Only the upper end needs a cap: a negative count makes the loop run no times.
    if (count > MaxEntries) count = MaxEntries;
    for (int i = 0; i < count; ++i) {
        Entry entry;
        entry.name = app->GetProfileString(Section, ListEntryName(i, "Name"), Missing);
        // A gap is skipped, so the list can be shorter than the stored count; the next Save
        // numbers the entries without gaps.
        if (entry.name == Missing) continue;
        entry.password = app->GetProfileString(Section, ListEntryName(i, "Password"), "");
        entry.logging = int(app->GetProfileInt(Section, ListEntryName(i, "Logging"), 0));
        entry.position.left = LONG(app->GetProfileInt(Section, ListEntryName(i, "PositionLeft"), 0));
        entry.position.top = LONG(app->GetProfileInt(Section, ListEntryName(i, "PositionTop"), 0));
        entry.position.right = LONG(app->GetProfileInt(Section, ListEntryName(i, "PositionRight"), 0));
        entry.position.bottom = LONG(app->GetProfileInt(Section, ListEntryName(i, "PositionBottom"), 0));
        m_entries.push_back(entry);
    }
}

CString ChannelSettings::GetPassword(const CString& channel)
{
    return Find(channel).password;
}

RECT ChannelSettings::GetPosition(const CString& channel)
{
    return Find(channel).position;
}

int ChannelSettings::GetLogging(const CString& channel)
{
    return Find(channel).logging;
}

void ChannelSettings::SetPassword(const CString& channel, const CString& password)
{
    Find(channel).password = password;
    m_changed = true;
}

void ChannelSettings::SetPosition(const CString& channel, const RECT& rect)
{
    Find(channel).position = rect;
    m_changed = true;
}

void ChannelSettings::SetLogging(const CString& channel, int logging)
{
    Find(channel).logging = logging;
    m_changed = true;
}

// Searches without Find, which would add the very entry being asked about.
bool ChannelSettings::Has(const CString& channel) const
{
    for (const Entry& entry : m_entries)
        if (entry.name.CompareNoCase(channel) == 0) return true;
    return false;
}

void ChannelSettings::Save()
{
    if (!m_changed) return;
    CWinApp* app = AfxGetApp();
    // The count is written from the list itself, and the constructor reads no entry beyond it.
    app->WriteProfileInt(Section, "Count", int(m_entries.size()));
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry& entry = m_entries[i];
        app->WriteProfileString(Section, ListEntryName(i, "Name"), entry.name);
        app->WriteProfileString(Section, ListEntryName(i, "Password"), entry.password);
        app->WriteProfileInt(Section, ListEntryName(i, "Logging"), entry.logging);
        app->WriteProfileInt(Section, ListEntryName(i, "PositionLeft"), entry.position.left);
        app->WriteProfileInt(Section, ListEntryName(i, "PositionTop"), entry.position.top);
        app->WriteProfileInt(Section, ListEntryName(i, "PositionRight"), entry.position.right);
        app->WriteProfileInt(Section, ListEntryName(i, "PositionBottom"), entry.position.bottom);
    }
    m_changed = false;
}

// The reference points into m_entries, so it must not be kept across another call that may add an
// entry and move the others.
ChannelSettings::Entry& ChannelSettings::Find(const CString& channel)
{
    for (Entry& entry : m_entries)
        if (entry.name.CompareNoCase(channel) == 0) return entry;
    m_entries.push_back(Entry{channel, CString(), DefaultPosition(), 0});
    // A new entry alone is reason to save, since its cascaded position should be the same next
    // time.
    m_changed = true;
    return m_entries.back();
}

RECT ChannelSettings::DefaultPosition()
{
    // The step comes before its use, so the first entry of a run is placed at 5,5, not at the
    // corner.
    m_cascade += 5;
    // Until the main frame exists there is no client area to measure; the
    // frame's own default size stands in for it.
    LONG width = 600, height = 400;
    if (CWnd* main = AfxGetMainWnd()) {
        RECT client;
        main->GetClientRect(&client);
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    // With the fallback size of 600 by 400 the first rectangle is 5, 5, 405, 271: two thirds are
    // 400 and 266, rounded down.
    return RECT{m_cascade, m_cascade, m_cascade + width * 2 / 3, m_cascade + height * 2 / 3};
}
