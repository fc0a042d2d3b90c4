// CSchemeManager: the installed schemes (slot 0 the built-in default, then the
// installed ones, oldest first), the choice of scheme for each text pane, and
// the live panes that are told to choose again whenever the list or a scheme
// changes. The list is kept in the registry section "Scheme manager". The one
// instance is g_schemeManager.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "schemes/SchemeTarget.h"

#include <memory>
#include <vector>

class CListBox;
class COutputWnd;
class CScheme;
class CWnd;

class CSchemeManager {
public:
    enum { MaxSchemes = 128 };

    // Loads the installed schemes; each that fails is reported in a box.
    CSchemeManager();
    // Saves the list.
    ~CSchemeManager();
    CSchemeManager(const CSchemeManager&) = delete;
    CSchemeManager& operator=(const CSchemeManager&) = delete;

    void Save();

    void AddWindow(COutputWnd* pane);
    void RemoveWindow(COutputWnd* pane);

    // The newest scheme whose usage rules cover the window; the default
    // when none does. Never null.
    CScheme* FindSchemeFor(const CWnd* window) const;
    CScheme* FindSchemeFor(const SchemeTarget& target) const;

    // Slots 1 to count - 1 are the installed schemes.
    int GetCount() const { return int(m_entries.size()); }
    CScheme* GetScheme(int slot) const;
    CString GetPath(int slot) const;
    // The file name without its folder and the ".KestrinScheme" extension.
    CString GetDisplayName(int slot) const;

    // The installed schemes' display names, line n for slot n + 1; the
    // selected line stays selected.
    void FillList(CListBox& list) const;
    // Moves the scheme of the selected line up (towards slot 1) or down by
    // one, refills the list and keeps that scheme selected.
    void MoveUp(CListBox& list);
    void MoveDown(CListBox& list);
    // The same by slot.
    void MoveUp(int slot);
    void MoveDown(int slot);

    // Loads and appends a scheme file; a failure is shown in a box and 0
    // comes back.
    BOOL Install(const CString& path);
    void Remove(int slot);
    // A new default scheme, or a copy of one installed, saved to path at once
    // and installed; a failure is shown in a box and 0 comes back.
    BOOL CreateNew(const CString& path);
    BOOL SaveCopyAs(int slot, const CString& path);

    // The editor works on a copy: BeginEdit hands one out, ApplyEdit puts the
    // edited scheme in place (and hands out a new copy), EndEdit puts it in
    // place, saves it and ends editing. The manager takes the schemes given.
    CScheme* BeginEdit(int slot);
    CScheme* ApplyEdit(int slot, CScheme* scheme);
    void EndEdit(int slot, CScheme* scheme);
    BOOL IsEditing() const { return m_editing; }

    // Opens the scheme editor on the scheme of a window named "#channel",
    // "~ClassWord" or by a nick. A scheme that serves all channels or all
    // private chats is first copied (or replaced by a blank one) for this
    // window where the user wants that. An editor already open comes
    // forward instead.
    void EditScheme(const CString& windowName);

private:
    void Load();
    bool CheckSlot(int slot) const;
    bool RoomForOneMore() const;
    void Append(std::unique_ptr<CScheme> scheme, const CString& path);
    BOOL SaveNew(std::unique_ptr<CScheme> scheme, const CString& path);
    // Puts scheme in the slot and lets the panes choose before the old one goes.
    void Replace(int slot, CScheme* scheme);
    void RecheckAllPanes();

    // Slot 0 holds the built-in scheme, which has no path.
    struct Entry {
        std::unique_ptr<CScheme> scheme;
        CString path;
    };
    std::vector<Entry> m_entries;
    std::vector<COutputWnd*> m_panes;
    bool m_dirty = false;
    BOOL m_editing = FALSE;
};

extern CSchemeManager* g_schemeManager;
