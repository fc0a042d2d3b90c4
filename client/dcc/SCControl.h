// CSCControl: the installed SC plug-ins, in list order (settings section "SC Plug-ins"): it
// loads them at start-up, installs and removes them, starts them, offers their commands to the
// command processor with the typed words converted, and unloads them at exit, their windows
// first.
#pragma once

#include "base/String.h"

#include <memory>
#include <vector>

class CListBox;
class CSCPlugIn;
class CVariable;

class CSCControl {
public:
    // Loads the list; problems are shown in boxes and drop the entry at the next save.
    CSCControl();
    ~CSCControl();
    CSCControl(const CSCControl&) = delete;
    CSCControl& operator=(const CSCControl&) = delete;

    // Calls Startup of every plug-in that has one, first to last.
    void StartAll();
    // Loads the plug-in the user chose and starts it; false, after a box saying why, when it
    // cannot be loaded or a plug-in of the same name is installed.
    bool Install(const CString& path);
    // Closes the plug-in's windows, then unloads it.
    void Remove(int index);
    int GetCount() const { return int(m_plugIns.size()); }
    // A bad index is a bug report and null.
    CSCPlugIn* GetPlugIn(int index) const;
    // "name / author (copyright)" a line; the selection stays.
    void FillList(CListBox& list) const;

    bool HasCommand(const CString& word) const;
    // 0 when no plug-in owns the word; otherwise converts the parameters to the command's
    // types and runs it, or writes why not to the current output pane, and returns 1.
    int CallCommand(const CString& word, CVariable* parameters, CVariable* result);

    void Save();
    bool IsChanged() const { return m_changed; }
    // At exit: the fixed-size windows, the save, then each plug-in (its windows, its library).
    void Destroy();

private:
    std::vector<std::unique_ptr<CSCPlugIn>> m_plugIns;
    bool m_changed = false;
};

// The one list, made by the preferences; null before and from the start of Destroy on.
extern CSCControl* g_scControl;
