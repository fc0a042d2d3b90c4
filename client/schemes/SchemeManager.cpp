/*
 * Keeps the ordered list of installed schemes and decides which one each text pane uses. Entries
 * come from the registry through Load, or from files through Install and SaveNew, which both end
 * in Append. A lookup runs from the last slot down to slot 1 and falls back to slot 0, so order is
 * priority and slot 0 must exist first. Adding, moving or removing an entry after loading sets
 * m_dirty, without which Save writes nothing, and makes the panes choose again. An edit runs from
 * BeginEdit through any number of ApplyEdit calls to EndEdit, with ownership of the copy passing
 * back and forth.
 */
#include "schemes/SchemeManager.h"

#include "base/FileSystem.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeEditDialog.h"
#include "schemes/SchemesWindow.h"
#include "ui/FileDialog.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "windows/OutputWnd.h"

#include <algorithm>
#include <utility>

CSchemeManager* g_schemeManager = nullptr;

namespace {

constexpr const char* kSection = "Scheme manager";
constexpr const char* kExtension = ".KestrinScheme";

// Stored paths inside the program folder are relative to it.
CString FullPath(const CString& path)
{
    // A leading slash or a colon as second character marks a path as absolute: "C:\Dark" stays as
    // it is, while "Schemes\Dark" gets the program folder put before it. That folder must end in a
    // separator, since none is added here.
    const bool absolute = path[0] == '\\' || path[0] == '/' || (path.GetLength() >= 2 && path[1] == ':');
    return absolute ? path : g_programFolder + path;
}

void Warn(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

void LoadProblem(const CString& path, const CString& reason)
{
    Warn("Problem loading scheme file " + path + ": " + reason);
}

}  // namespace

CSchemeManager::CSchemeManager()
{
    Load();
}

CSchemeManager::~CSchemeManager()
{
    Save();
}

void CSchemeManager::Load()
{
    m_entries.push_back(Entry{std::make_unique<CScheme>(), CString()});
    CWinApp* app = AfxGetApp();
    const int count = app ? int(app->GetProfileInt(kSection, "Count", 0)) : 0;
    // No list this manager saved holds more entries than it has room for, whatever "Count" says.
    const int stored = std::clamp(count, 0, int(MaxSchemes) - 1);
    if (stored != count)
        m_dirty = true;
    bool lost = false;
    for (int i = 0; i < stored; ++i) {
        const CString path = app->GetProfileString(kSection, ListEntryName(i), "");
        if (path.IsEmpty()) {
            // A damaged entry must not cost the schemes listed after it.
            lost = true;
            m_dirty = true;
            continue;
        }
        // The scheme's constructor throws the reason as a CString. The entry is then left out, and
        // the dirty mark makes the next Save write the list without it.
        try {
            m_entries.push_back(Entry{std::make_unique<CScheme>(FullPath(path)), path});
        } catch (const CString& reason) {
            LoadProblem(path, reason);
            m_dirty = true;
        }
    }
    if (lost)
        Warn("There was a problem loading scheme settings from the registry - some of the schemes that were  "
             "installed appear to have been lost.");
}

void CSchemeManager::Save()
{
    CWinApp* app = AfxGetApp();
    if (!m_dirty || !app)
        return;
    // Slot 0 is not stored, so entry i in the registry is slot i + 1: with four slots the count is
    // 3 and entries 0 to 2 are written. Higher entries left from a longer list are not read again,
    // because Load stops at the count.
    app->WriteProfileInt(kSection, "Count", GetCount() - 1);
    for (int slot = 1; slot < GetCount(); ++slot)
        app->WriteProfileString(kSection, ListEntryName(slot - 1), m_entries[slot].path);
    m_dirty = false;
}

void CSchemeManager::AddWindow(COutputWnd* pane)
{
    m_panes.push_back(pane);
}

void CSchemeManager::RemoveWindow(COutputWnd* pane)
{
    const auto it = std::find(m_panes.begin(), m_panes.end(), pane);
    if (it == m_panes.end()) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    m_panes.erase(it);
}

CScheme* CSchemeManager::FindSchemeFor(const CWnd* window) const
{
    return FindSchemeFor(SchemeTargetOf(window));
}

CScheme* CSchemeManager::FindSchemeFor(const SchemeTarget& target) const
{
    // Searching from the end gives the higher slot the say when several schemes match, so moving a
    // scheme down the list raises its priority.
    for (int slot = GetCount() - 1; slot > 0; --slot) {
        if (m_entries[slot].scheme->GetUsage().Matches(target))
            return m_entries[slot].scheme.get();
    }
    return m_entries[0].scheme.get();
}

bool CSchemeManager::CheckSlot(int slot) const
{
    // Slot 0 is refused here because it has no path and may not be removed or edited in place;
    // callers that accept it make their own range check.
    if (slot >= 1 && slot < GetCount())
        return true;
    ReportBug(__FILE__, __LINE__);
    return false;
}

CScheme* CSchemeManager::GetScheme(int slot) const
{
    if (slot < 0 || slot >= GetCount()) {
        ReportBug(__FILE__, __LINE__);
        return nullptr;
    }
    return m_entries[slot].scheme.get();
}

CString CSchemeManager::GetPath(int slot) const
{
    return CheckSlot(slot) ? m_entries[slot].path : CString();
}

CString CSchemeManager::GetDisplayName(int slot) const
{
    CString name = GetPath(slot);
    // For "Schemes\Dark.KestrinScheme" the 14-character extension starts at 12, which leaves
    // "Schemes\Dark"; the last separator is at 7, so the result is "Dark". A name shorter than the
    // extension gives a negative start and is kept whole.
    const int extension = name.GetLength() - int(std::char_traits<char>::length(kExtension));
    if (extension >= 0 && name.Mid(extension).CompareNoCase(kExtension) == 0)
        name = name.Left(extension);
    const int folder = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    return name.Mid(folder + 1);
}

void CSchemeManager::FillList(CListBox& list) const
{
    const int selected = list.GetCurSel();
    list.ResetContent();
    for (int slot = 1; slot < GetCount(); ++slot)
        list.AddString(GetDisplayName(slot));
    list.SetCurSel(selected);
}

void CSchemeManager::MoveUp(CListBox& list)
{
    const int line = list.GetCurSel();
    if (line + 1 < 2 || line + 1 >= GetCount()) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    MoveUp(line + 1);
    FillList(list);
    list.SetCurSel(line - 1);
}

void CSchemeManager::MoveDown(CListBox& list)
{
    const int line = list.GetCurSel();
    if (line < 0 || line + 1 >= GetCount() - 1) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    MoveDown(line + 1);
    FillList(list);
    list.SetCurSel(line + 1);
}

void CSchemeManager::MoveUp(int slot)
{
    if (slot < 2 || slot >= GetCount()) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    std::swap(m_entries[slot], m_entries[slot - 1]);
    m_dirty = true;
    RecheckAllPanes();
}

void CSchemeManager::MoveDown(int slot)
{
    if (slot < 1 || slot >= GetCount() - 1) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    std::swap(m_entries[slot], m_entries[slot + 1]);
    m_dirty = true;
    RecheckAllPanes();
}

bool CSchemeManager::RoomForOneMore() const
{
    return GetCount() < MaxSchemes;
}

void CSchemeManager::Append(std::unique_ptr<CScheme> scheme, const CString& path)
{
    m_entries.push_back(Entry{std::move(scheme), path});
    m_dirty = true;
    RecheckAllPanes();
}

BOOL CSchemeManager::Install(const CString& path)
{
    if (!RoomForOneMore()) {
        Warn("No more schemes can be installed; remove one first.");
        return FALSE;
    }
    // The case of the name is kept: file names differ by case here.
    const CString stored = StripPrefix(path);
    try {
        // The scheme is built before Append runs, so a file that fails to load leaves the list and
        // the panes untouched. It is read through the stored form of the path, the same way Load
        // will read it next time.
        Append(std::make_unique<CScheme>(FullPath(stored)), stored);
    } catch (const CString& reason) {
        LoadProblem(path, reason);
        return FALSE;
    }
    return TRUE;
}

void CSchemeManager::Remove(int slot)
{
    if (!CheckSlot(slot))
        return;
    // The scheme is kept alive in a local until the panes have chosen again, since they may still
    // point to it; it is destroyed on return.
    std::unique_ptr<CScheme> gone = std::move(m_entries[slot].scheme);
    m_entries.erase(m_entries.begin() + slot);
    m_dirty = true;
    RecheckAllPanes();
}

BOOL CSchemeManager::SaveNew(std::unique_ptr<CScheme> scheme, const CString& path)
{
    if (!RoomForOneMore()) {
        Warn("No more schemes can be installed; remove one first.");
        return FALSE;
    }
    const CString stored = StripPrefix(path);
    try {
        // Saving comes before Append, so the list gains no entry whose file could not be written;
        // on failure the scheme is destroyed with its pointer.
        scheme->Save(FullPath(stored));
    } catch (const CString& reason) {
        Warn("Problem saving scheme file " + path + ": " + reason);
        return FALSE;
    }
    Append(std::move(scheme), stored);
    return TRUE;
}

BOOL CSchemeManager::CreateNew(const CString& path)
{
    return SaveNew(std::make_unique<CScheme>(), path);
}

BOOL CSchemeManager::SaveCopyAs(int slot, const CString& path)
{
    // Slot 0 is allowed here, which CheckSlot would refuse: copying the built-in scheme is how a
    // changeable version of it is made.
    if (slot < 0 || slot >= GetCount()) {
        ReportBug(__FILE__, __LINE__);
        return FALSE;
    }
    return SaveNew(std::make_unique<CScheme>(*m_entries[slot].scheme), path);
}

CScheme* CSchemeManager::BeginEdit(int slot)
{
    if (!CheckSlot(slot))
        return nullptr;
    // The caller owns the copy and must give it back through ApplyEdit or EndEdit. The flag is one
    // for the whole manager, not one per slot.
    m_editing = TRUE;
    return new CScheme(*m_entries[slot].scheme);
}

void CSchemeManager::Replace(int slot, CScheme* scheme)
{
    std::unique_ptr<CScheme> old = std::exchange(m_entries[slot].scheme, std::unique_ptr<CScheme>(scheme));
    RecheckAllPanes();
}

CScheme* CSchemeManager::ApplyEdit(int slot, CScheme* scheme)
{
    if (!CheckSlot(slot)) {
        delete scheme;
        return nullptr;
    }
    Replace(slot, scheme);
    // The scheme passed in now belongs to the slot, so the editor must go on with the new copy and
    // drop its old pointer. Nothing is written to disk until EndEdit.
    return new CScheme(*scheme);
}

void CSchemeManager::EndEdit(int slot, CScheme* scheme)
{
    m_editing = FALSE;
    if (!CheckSlot(slot)) {
        delete scheme;
        return;
    }
    Replace(slot, scheme);
    try {
        // The pointer is still good because the slot owns the scheme now. If saving fails, the
        // edited scheme stays in use for this run.
        scheme->Save(FullPath(m_entries[slot].path));
    } catch (const CString& reason) {
        Warn("Problem saving scheme file " + m_entries[slot].path + ": " + reason);
    }
}

void CSchemeManager::RecheckAllPanes()
{
    // A pane may go away while another repaints; the list is walked by index.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->CheckScheme();
}

void CSchemeManager::EditScheme(const CString& windowName)
{
    // One editor at a time.
    if (g_schemesWindow) {
        CSchemesWindow::Open(g_schemesWindow->GetSlot());
        return;
    }
    int slot = GetCount() - 1;
    while (slot > 0 && !m_entries[slot].scheme->GetUsage().MatchesName(windowName))
        --slot;
    if (slot == 0 && !m_entries[0].scheme->GetUsage().MatchesName(windowName)) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    int choice = CSchemeEditDialog::Existing;
    const int mode = m_entries[slot].scheme->GetUsage().GetMode();
    if (mode == CSchemeUsage::AllChannels || mode == CSchemeUsage::AllPrivate) {
        CSchemeEditDialog dialog(AfxGetMainWnd());
        if (dialog.DoModal() != IDOK)
            return;
        choice = dialog.m_choice;
    }
    if (choice == CSchemeEditDialog::Existing && slot == 0) {
        Warn("The built-in default scheme cannot be changed. To change how this window looks, make a new copy of "
             "it or start from a blank scheme.");
        return;
    }
    if (choice != CSchemeEditDialog::Existing) {
        CFileDialog dialog(FALSE, "KestrinScheme", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                           "Kestrin schemes (*.KestrinScheme)|*.KestrinScheme||", AfxGetMainWnd());
        dialog.m_ofn.lpstrTitle = "Save New Scheme As";
        // New schemes go with the user's others, in the program folder's "Schemes" (made at
        // install; made here should it be gone), not wherever the program was started.
        const CString folder = g_programFolder + "Schemes";
        CreateDirectory(folder, nullptr);
        dialog.m_ofn.lpstrInitialDir = folder;
        if (dialog.DoModal() != IDOK)
            return;
        CString path = dialog.GetPathName();
        // Some dialogs cut a long default extension to three letters.
        const CString shortExtension = CString(kExtension).Left(4);
        // The comparison ignores case and covers ".Kes" only, so "Dark.Kes" gets "trinScheme"
        // added and becomes "Dark.KestrinScheme".
        if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(shortExtension) == 0)
            path += CString(kExtension).Mid(4);
        const BOOL made = choice == CSchemeEditDialog::Blank ? CreateNew(path) : SaveCopyAs(slot, path);
        if (!made)
            return;
        slot = GetCount() - 1;
        // The new scheme serves this window only.
        CSchemeUsage& usage = m_entries[slot].scheme->GetUsage();
        if (windowName.Left(1) == "#")
            usage.SetMode(CSchemeUsage::Channels, windowName);
        else if (windowName.Left(1) == "~")
            usage.SetMode(CSchemeUsage::BuiltIns, windowName.Mid(1));
        else
            usage.SetMode(CSchemeUsage::PrivateChats, windowName);
        // Append let the panes choose before the usage was narrowed, so they have to choose again.
        RecheckAllPanes();
    }
    CSchemesWindow::Open(slot);
}
