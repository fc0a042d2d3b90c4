/*
 * Maps user addresses to levels through an ordered list of masks, held as three parallel vectors
 * that share one index per entry. Masks are parsed once, on loading or adding, so FindLevel can
 * match without parsing them again. Edits set m_changed and Save writes only then; the destructor
 * saves too, so the object must be destroyed while AfxGetApp still returns the application.
 */
#include "dialogs/Friends.h"

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "ui/WinApp.h"
#include "windows/TabListBox.h"

#include <algorithm>

namespace {

const char kSection[] = "Friends";

// Turns mask text into its parsed form. GetMask, FillList and Save use Format on the result, so
// they give the address as formatted, not the text as typed.
IRCAddress Mask(const CString& text)
{
    IRCAddress mask;
    mask.Parse(text);
    return mask;
}

}  // namespace

CFriends::CFriends()
{
    CWinApp* app = AfxGetApp();
    // A stored -1 gives no entries, and anything above kMaxEntries is cut to it.
    const int count = std::clamp(int(app->GetProfileInt(kSection, "Count", 0)), 0, kMaxEntries);
    for (int i = 0; i < count; ++i) {
        m_nicknames.push_back(app->GetProfileString(kSection, ListEntryName(i, "Nickname"), ""));
        m_masks.push_back(Mask(app->GetProfileString(kSection, ListEntryName(i, "Mask"), "")));
        m_levels.push_back(int(app->GetProfileInt(kSection, ListEntryName(i, "Level"), 0)));
    }
}

CFriends::~CFriends()
{
    Save();
}

void CFriends::Save()
{
    if (!m_changed)
        return;
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(kSection, "Count", GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        app->WriteProfileString(kSection, ListEntryName(i, "Nickname"), m_nicknames[std::size_t(i)]);
        app->WriteProfileString(kSection, ListEntryName(i, "Mask"), m_masks[std::size_t(i)].Format());
        app->WriteProfileInt(kSection, ListEntryName(i, "Level"), m_levels[std::size_t(i)]);
    }
    m_changed = 0;
}

BOOL CFriends::Valid(int index) const
{
    // Failing here makes the getters return an empty string or 0 and the setters leave the list
    // unchanged.
    if (index >= 0 && index < GetCount())
        return TRUE;
    ReportBug("Friends.cpp", 139);
    return FALSE;
}

void CFriends::Add(const CString& nickname, const CString& mask, int level)
{
    m_nicknames.push_back(nickname);
    m_masks.push_back(Mask(mask));
    m_levels.push_back(level);
    m_changed = 1;
}

CString CFriends::GetNickname(int index) const { return Valid(index) ? m_nicknames[std::size_t(index)] : CString(); }
CString CFriends::GetMask(int index) const { return Valid(index) ? m_masks[std::size_t(index)].Format() : CString(); }
int CFriends::GetLevel(int index) const { return Valid(index) ? m_levels[std::size_t(index)] : 0; }

void CFriends::SetLevel(int index, int level)
{
    if (!Valid(index))
        return;
    m_levels[std::size_t(index)] = level;
    m_changed = 1;
}

void CFriends::Remove(int index)
{
    if (!Valid(index))
        return;
    m_nicknames.erase(m_nicknames.begin() + index);
    m_masks.erase(m_masks.begin() + index);
    m_levels.erase(m_levels.begin() + index);
    m_changed = 1;
}

void CFriends::FillList(CTabListBox& list) const
{
    const int selected = list.GetCurSel();
    list.ResetContent();
    const int stops[] = {100, 265};
    list.SetTabStops(2, stops);
    for (int i = 0; i < GetCount(); ++i) {
        CString row;
        row.Format("%s\t%s\t%i", m_nicknames[std::size_t(i)], m_masks[std::size_t(i)].Format(),
                   m_levels[std::size_t(i)]);
        list.AddTabbedString(row);
    }
    // The same row number is selected again, so after a removal it is the next friend, or no row
    // when the last one went.
    if (selected >= 0 && selected < list.GetCount())
        list.SetCurSel(selected);
}

int CFriends::FindLevel(const CString& address) const
{
    // List order decides between overlapping masks: if entry 0 matches with level 1 and entry 3
    // with level 5, the result is 1.
    for (int i = 0; i < GetCount(); ++i) {
        if (m_masks[std::size_t(i)].MatchesMask(address))
            return m_levels[std::size_t(i)];
    }
    return 0;
}
