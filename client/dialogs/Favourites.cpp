/*
 * Keeps a channel list as three parallel vectors in which one index stands for one entry, so
 * adding and removing touch all three. The constructor reads them from the profile, edits set
 * m_changed, and Save writes the whole list back only while that flag is set. FillList adds rows
 * in index order, which lets a dialog pass a selected row as the index for Remove or
 * ToggleAutoJoin.
 */
#include "dialogs/Favourites.h"

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "irc/IRCCase.h"
#include "ui/WinApp.h"
#include "windows/ChanWnd.h"
#include "windows/TabListBox.h"

#include <algorithm>

namespace {

const char kSection[] = "Favourites";

}  // namespace

CFavourites::CFavourites()
{
    CWinApp* app = AfxGetApp();
    // Bounds the loop whatever is stored: -3 gives no entries and 20000 gives 10000.
    const int count = std::clamp(int(app->GetProfileInt(kSection, "Count", 0)), 0, kMaxEntries);
    for (int i = 0; i < count; ++i) {
        m_channels.push_back(app->GetProfileString(kSection, ListEntryName(i, "Channel"), ""));
        m_topics.push_back(app->GetProfileString(kSection, ListEntryName(i, "Topic"), ""));
        m_autoJoin.push_back(int(app->GetProfileInt(kSection, ListEntryName(i, "AutoJoin"), 0)));
    }
}

void CFavourites::Save()
{
    if (!m_changed)
        return;
    CWinApp* app = AfxGetApp();
    // After removals the old values of higher entries stay in the section; Count keeps the next
    // load from reading them.
    app->WriteProfileInt(kSection, "Count", GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        app->WriteProfileString(kSection, ListEntryName(i, "Channel"), m_channels[std::size_t(i)]);
        app->WriteProfileString(kSection, ListEntryName(i, "Topic"), m_topics[std::size_t(i)]);
        app->WriteProfileInt(kSection, ListEntryName(i, "AutoJoin"), m_autoJoin[std::size_t(i)]);
    }
    m_changed = 0;
}

BOOL CFavourites::Valid(int index) const
{
    if (index >= 0 && index < GetCount())
        return TRUE;
    ReportBug("Favourites.cpp", 139);
    return FALSE;
}

void CFavourites::Add(const CString& channel)
{
    m_channels.push_back(channel);
    m_topics.push_back(kNoTopic);
    m_autoJoin.push_back(0);
    m_changed = 1;
}

int CFavourites::Find(const CString& channel) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (IRCEqualNoCase(static_cast<const char*>(m_channels[std::size_t(i)]), static_cast<const char*>(channel)))
            return i;
    }
    return -1;
}

CString CFavourites::GetChannel(int index) const { return Valid(index) ? m_channels[std::size_t(index)] : CString(); }
CString CFavourites::GetTopic(int index) const { return Valid(index) ? m_topics[std::size_t(index)] : CString(); }
BOOL CFavourites::GetAutoJoin(int index) const { return Valid(index) && m_autoJoin[std::size_t(index)] != 0; }

void CFavourites::SetTopic(int index, const CString& topic)
{
    if (!Valid(index))
        return;
    m_topics[std::size_t(index)] = topic;
    m_changed = 1;
}

void CFavourites::ToggleAutoJoin(int index)
{
    if (!Valid(index))
        return;
    int& flag = m_autoJoin[std::size_t(index)];
    // Any nonzero stored value counts as on, so a 5 read from the profile toggles to 0.
    flag = flag ? 0 : 1;
    m_changed = 1;
}

void CFavourites::Remove(int index)
{
    if (!Valid(index))
        return;
    m_channels.erase(m_channels.begin() + index);
    m_topics.erase(m_topics.begin() + index);
    m_autoJoin.erase(m_autoJoin.begin() + index);
    m_changed = 1;
}

void CFavourites::FillList(CTabListBox& list) const
{
    // Read before ResetContent, which drops the selection.
    const int selected = list.GetCurSel();
    list.ResetContent();
    // Lines the columns up with the captions of CJoinFavourites at x 10, 85 and 275: 85 - 10 = 75
    // and 275 - 10 = 265.
    const int stops[] = {75, 265};
    list.SetTabStops(2, stops);
    for (int i = 0; i < GetCount(); ++i) {
        list.AddTabbedString(m_channels[std::size_t(i)] + "\t" + m_topics[std::size_t(i)] + "\t"
                             + (m_autoJoin[std::size_t(i)] ? "Yes" : "No"));
    }
    // Deleting row 4 of five leaves four rows, so 4 is out of range and nothing is selected;
    // deleting row 2 selects the entry that moved up.
    if (selected >= 0 && selected < list.GetCount())
        list.SetCurSel(selected);
}

void CFavourites::AutoJoin() const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_autoJoin[std::size_t(i)])
            (new CChanWnd(m_channels[std::size_t(i)]))->Create();
    }
}
