/*
 * Gives the scripting pages common helpers for module combos, compiling, new variables and tips.
 * The combo helpers work from the text of a line, and a module is then found by that name instead
 * of by row. CompileFunction runs the grammar over a function's source and stores the tree if that
 * succeeds. The dialog helpers take callbacks or a window, so they keep no state between calls.
 */
#include "script/ScriptPageTools.h"

#include "dialogs/AddVariableDlg.h"
#include "script/ModuleControl.h"
#include "script/ParseTree.h"
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptFunction.h"
#include "script/ScriptModule.h"
#include "ui/ComboBox.h"
#include "ui/MessageBox.h"
#include "ui/WindowApi.h"
#include "ui/Wnd.h"
#include "windows/OneShotDialog.h"

namespace {

// A window and everything inside it, painted now rather than when the loop has nothing else to do.
void PaintTree(HWND window)
{
    ::UpdateWindow(window);
    // UpdateWindow paints one window and leaves its children waiting, so the children are walked
    // in turn, and theirs through the recursion.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        PaintTree(child);
}

}  // namespace

void FillModuleCombo(CComboBox& combo)
{
    combo.ResetContent();
    if (ModuleControl* modules = ModuleControl::Current())
        modules->FillComboBox(combo);
}

CString SelectedText(const CComboBox& combo)
{
    CString text;
    const int selected = combo.GetCurSel();
    if (selected >= 0)
        combo.GetLBText(selected, text);
    // Still empty when GetCurSel gave a negative row.
    return text;
}

int FindExact(const CComboBox& combo, const CString& text)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString line;
        combo.GetLBText(i, line);
        if (line == text)
            return i;
    }
    return -1;
}

ScriptModule* SelectedModule(const CComboBox& combo)
{
    ModuleControl* modules = ModuleControl::Current();
    return modules && combo.GetCurSel() >= 0 ? modules->FindByName(SelectedText(combo)) : nullptr;
}

int FindFunctionNoCase(ScriptModule& module, const CString& name)
{
    for (int i = 0; i < module.GetFunctionCount(); ++i) {
        if (module.GetFunction(i)->GetName().CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

bool CompileFunction(ScriptModule& module, ScriptFunction& function, CString& message, int& position,
                     CProgressCtrl* progress)
{
    position = 0;
    if (!g_scriptGrammar) {
        message = "The script language is not ready.";
        return false;
    }
    // The context ties names in the source to this module's variables and the function's local
    // ones.
    const ScriptContext context(int(module.GetId()), module.GetModuleVariables(), function.GetName(),
                                function.GetLocalVariables());
    std::unique_ptr<ParseTree> tree;
    if (!g_scriptGrammar->Compile(function.GetSource(), &context, message, position, tree, progress))
        return false;
    // Ownership of the tree passes to the function here, after the last point at which compiling
    // can fail.
    function.SetCompiled(std::move(tree));
    return true;
}

bool AddVariableFromDialog(CWnd* parent, const std::function<VariableDefinitions*()>& table,
                           const std::function<void(const CString&)>& add)
{
    CAddVariableDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    const VariableDefinitions* found = table();
    if (!found)
        return false;
    // A duplicate is thrown as a CString, the same type that add throws, so one handler shows both
    // refusals.
    try {
        if (found->FindName(dialog.m_name) >= 0)
            throw CString("There is already a variable called ") + dialog.m_name + ".";
        add(dialog.m_name);
    } catch (const CString& error) {
        parent->MessageBox(error, "Error adding variable", MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

void ShowPageTip(CWnd& page, UINT tip)
{
    if (!page.IsWindowVisible())
        return;
    const HWND sheet = ::GetParent(page.m_hWnd);
    // Without a parent window the page itself is painted.
    PaintTree(sheet ? sheet : page.m_hWnd);
    COneShotDialog(tip, &page).DoModal();
}
