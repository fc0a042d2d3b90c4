/*
 * Keeps the installed script-command plug-ins, from reading their paths out of the settings to
 * unloading them. A command goes to the first plug-in in the list that has the word; its
 * parameters are brought to the declared types before the plug-in sees them. Changes to the list
 * only set a flag, and Save writes the list when that flag is set. Teardown has a fixed order,
 * because closing windows still call into their plug-ins and Save still reads the list.
 */
#include "dcc/SCControl.h"

#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "dcc/RealWindow.h"
#include "dcc/SCPlugIn.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

CSCControl* g_scControl = nullptr;

namespace {

const char* const kSection = "SC Plug-ins";

void Warn(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Why a typed line does not fit the command's types; empty when it does (V is then filled).
CString ConvertWords(const CString& word, const CString& types, const CVariable* words, CVariable& value)
{
    try {
        value.SetType(types);
    } catch (const CString&) {
        // Letters the value cannot take stay out, as in the command's own list.
    }
    CString why;
    // Counts words while k counts components; they part company when the last string takes several
    // words. Nothing here knows how many words there are, so the array must end with an empty one.
    int j = 0;
    // With no components this is -1: the loop is skipped, the empty reason means success, and any
    // typed words are ignored.
    const int last = value.GetCount() - 1;
    for (int k = 0; k <= last; ++k) {
        VariableComponent& component = value.GetComponent(k);
        const CString typed = words[j].GetText();
        if (typed.IsEmpty()) {
            why.Format("%s! Insufficient parameters provided when calling \x1f%s\x1f. %sThis plug-in command "
                       "requires parameters of type %s.",
                       MessageColour(14), word, MessageColour(13), types);
            return why;
        }
        switch (component.kind) {
        case kindInteger:
            component.num = ParseInt(typed);
            // A result of -1 is treated as a failed parse.
            if (component.num == -1) {
                why.Format("%s! While attempting to parse parameters for \x1f%s\x1f (type %s), %s could not be "
                           "interpreted as an integer.",
                           MessageColour(14), word, types, typed);
                return why;
            }
            ++j;
            break;
        case kindFunction:
            component.func = typed;
            ++j;
            break;
        case kindString:
            component.str = typed;
            ++j;
            // The words are joined with nothing between them, as each may carry its own trailing
            // blank. For an integer and a string, "5 big red dog" gives 5 and then "big red dog".
            if (k == last) {
                // The last string takes the rest of the line.
                for (; !words[j].GetText().IsEmpty(); ++j)
                    component.str += words[j].GetText();
            }
            // A string in the middle loses the one blank that parted it from the next word.
            if (k != last && component.str.Right(1) == " ")
                component.str = component.str.Left(component.str.GetLength() - 1);
            break;
        // The array kinds end up here, since a typed line has no way to show where an array stops.
        default:
            why.Format("%s! Attempt to call plug-in command \x1f%s\x1f with /-command,%s but this requires "
                       "parameters of type %s and arrays can't be entered in /-commands.",
                       MessageColour(14), word, MessageColour(13), types);
            return why;
        }
    }
    return why;
}

}  // namespace

CSCControl::CSCControl()
{
    // Set before loading, so code reached from a plug-in's Init already finds this object, holding
    // the entries loaded so far.
    g_scControl = this;
    // The vector owns each plug-in and the callback returns a bare pointer. A constructor that
    // throws does so before push_back, so no empty entry is left behind.
    m_changed = CPlugIn::LoadList(kSection, [this](const CString& path) {
        m_plugIns.push_back(std::make_unique<CSCPlugIn>(path));
        return m_plugIns.back().get();
    });
}

CSCControl::~CSCControl()
{
    // Destroy clears the pointer, so an earlier explicit call is not repeated here.
    if (g_scControl == this)
        Destroy();
}

void CSCControl::StartAll()
{
    // Startup runs plug-in code. An index and a size read afresh each time stay usable if the list
    // grows meanwhile, where an iterator would not.
    for (std::size_t i = 0; i < m_plugIns.size(); ++i)
        m_plugIns[i]->Startup();
}

bool CSCControl::Install(const CString& path)
{
    std::unique_ptr<CSCPlugIn> plugIn;
    try {
        plugIn = std::make_unique<CSCPlugIn>(StripPrefix(path));
    } catch (const CString& why) {
        Warn(why);
        return false;
    }
    // The name is known only after Init has run, so a duplicate is loaded first and compared
    // afterwards.
    for (const auto& installed : m_plugIns) {
        if (installed->GetName() == plugIn->GetName()) {
            // Unloads the duplicate before the box appears, not after the user closes it.
            plugIn.reset();
            Warn("A plug-in with that name already exists. You can't install two copies of the same plug-in.");
            return false;
        }
    }
    m_plugIns.push_back(std::move(plugIn));
    m_changed = true;
    // Started only once it is in the list, so its Startup code can already reach its own commands
    // through this object.
    m_plugIns.back()->Startup();
    return true;
}

void CSCControl::Remove(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("vec", 126);
        return;
    }
    // Out of the list first: what its windows do as they close finds it no more.
    std::unique_ptr<CSCPlugIn> plugIn = std::move(m_plugIns[std::size_t(index)]);
    // The move left a null entry, which has to go before anything walks the list and dereferences
    // it.
    m_plugIns.erase(m_plugIns.begin() + index);
    m_changed = true;
    plugIn.reset();
}

CSCPlugIn* CSCControl::GetPlugIn(int index) const
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("vec", 139);
        return nullptr;
    }
    return m_plugIns[std::size_t(index)].get();
}

void CSCControl::FillList(CListBox& list) const
{
    // Refilling loses the selection, so its index is kept. The position is restored, not the
    // plug-in: after a removal the same row may show another one.
    const int selected = list.GetCurSel();
    list.ResetContent();
    for (const auto& plugIn : m_plugIns) {
        CString line;
        line.Format("%s / %s (%s)", plugIn->GetName(), plugIn->GetAuthor(), plugIn->GetCopyright());
        list.AddString(line);
    }
    list.SetCurSel(selected);
}

bool CSCControl::HasCommand(const CString& word) const
{
    for (const auto& plugIn : m_plugIns) {
        if (plugIn->HasCommand(word))
            return true;
    }
    return false;
}

// The parameters come in three forms. A text variable is the first of an array of typed words,
// which ConvertWords parses; another variable must match the command's type string exactly; null
// gives a value of the right types with nothing filled in.
int CSCControl::CallCommand(const CString& word, CVariable* parameters, CVariable* result)
{
    CSCPlugIn* owner = nullptr;
    for (const auto& plugIn : m_plugIns) {
        if (plugIn->HasCommand(word)) {
            owner = plugIn.get();
            break;
        }
    }
    if (!owner)
        return 0;
    const CString types = owner->GetParameterTypes(word);
    // The plug-in is handed this local value rather than the caller's parameters.
    CVariable value;
    CString why;
    if (parameters && !parameters->IsText()) {
        if (parameters->GetTypeString() != types)
            why.Format("Incorrect parameters calling plug-in command %s; had %s, expected %s.", word,
                       parameters->GetTypeString(), types);
        else
            value = *parameters;
    } else if (parameters) {
        why = ConvertWords(word, types, parameters, value);
    } else {
        value.SetType(types);
    }
    // An empty reason means success. On failure the result is still 1, because the word does
    // belong to a plug-in even though the command did not run.
    if (!why.IsEmpty()) {
        ob<COutputWnd> pane(g_state.currentOutput);
        pane.Write(CellText(why));
        return 1;
    }
    // Command gives 0 only for a word it does not have, and the owner was chosen for having it.
    if (!owner->Command(word, &value, result))
        ReportBug("SCControl", 316);
    return 1;
}

void CSCControl::Save()
{
    CWinApp* app = AfxGetApp();
    if (!m_changed || !app)
        return;
    // Entries past the new count are not erased: going from 5 plug-ins to 3 rewrites the first 3
    // and leaves the others in the settings.
    app->WriteProfileInt(kSection, "Count", GetCount());
    for (int i = 0; i < GetCount(); ++i)
        app->WriteProfileString(kSection, ListEntryName(i), m_plugIns[std::size_t(i)]->GetPath());
    m_changed = false;
}

void CSCControl::Destroy()
{
    // Cleared first, so code that runs while windows close and libraries unload finds no list to
    // call into.
    if (g_scControl == this)
        g_scControl = nullptr;
    // Needs the plug-ins alive, as each window's OnDestroy calls RemoveWindow on its own.
    CRealWindow::DestroyAll();
    // Must precede the clearing below, or a changed list would be saved as empty.
    Save();
    // Each plug-in's graphics windows close (event 5) before its library goes.
    for (auto& plugIn : m_plugIns)
        plugIn.reset();
    m_plugIns.clear();
}
