/*
 * Edits the functions of one script module on a property page and keeps the page's controls, the
 * stored source and the compile button in step. The page holds names, not pointers: m_moduleName
 * and m_functionName say what is shown, and Module() and Function() look them up anew when needed.
 * Typing sets m_modified; StoreSource() writes the text back and clears it, and this has to happen
 * before those names change. A change of module runs through ModuleChanged() into LoadFunction(),
 * which refills the controls and decides what is enabled.
 */
#include "script/ScriptEditor.h"

#include "base/Resource.h"
#include "dialogs/AddFunctionDlg.h"
#include "script/GlobalsDlg.h"
#include "script/ModuleControl.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/ScriptPageTools.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/ProgressCtrl.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 145;
constexpr UINT kWelcomeTip = 61220;

enum : int {
    kModule = 1066,
    kFunction = 1067,
    kAddFunction = 1068,
    kDeleteFunction = 1069,
    kVariables = 1070,
    kAddVariable = 1071,
    kDeleteVariable = 1072,
    kGlobals = 1073,
    kSource = 1074,
    kCompile = 1075,
    kProgress = 1191,
};

// LBS_NOTIFY is what makes the variable list report selection changes, on which its Del button
// depends. ES_WANTRETURN lets Enter start a new line in the source instead of pressing a default
// button. The labels share the id 0xFFFF because nothing looks them up.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 8, 30, 9, "Module:", SS_LEFT},
    {"COMBOBOX", kModule, 38, 6, 112, 90, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"STATIC", 0xFFFF, 158, 8, 34, 9, "Function:", SS_LEFT},
    {"COMBOBOX", kFunction, 194, 6, 90, 90, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"BUTTON", kAddFunction, 288, 5, 24, 14, "Add", WS_TABSTOP},
    {"BUTTON", kDeleteFunction, 314, 5, 24, 14, "Del", WS_TABSTOP},
    {"STATIC", 0xFFFF, 6, 26, 90, 9, "Local variables:", SS_LEFT},
    {"LISTBOX", kVariables, 6, 36, 90, 128, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", kAddVariable, 6, 166, 43, 14, "Add", WS_TABSTOP},
    {"BUTTON", kDeleteVariable, 53, 166, 43, 14, "Del", WS_TABSTOP},
    {"BUTTON", kGlobals, 6, 184, 90, 14, "Globals...", WS_TABSTOP},
    {"EDIT", kSource, 102, 26, 236, 154, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN},
    {"msctls_progress32", kProgress, 102, 187, 176, 9, "", WS_BORDER},
    {"BUTTON", kCompile, 284, 184, 54, 14, "Compile", WS_TABSTOP},
};

// The size leaves a margin of 6 units: the source box ends at 102 + 236 = 338 of 344 across, the
// bottom buttons at 184 + 14 = 198 of 204 down.
const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Editor", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

const char* const kUncompiledCaption = "Uncompiled source warning";

}  // namespace

// The combo boxes send CBN_SELCHANGE for the user's choices, not for SetCurSel, so code that
// selects an entry itself must call ChangeModule(), ModuleChanged() or LoadFunction() afterwards.
BEGIN_MESSAGE_MAP(CScriptEditor, CPropertyPage)
    ON_MESSAGE(UM_ShowPageTip, OnShowTip)
    ON_CBN_SELCHANGE(kModule, OnModuleChange)
    ON_CBN_SELCHANGE(kFunction, OnFunctionChange)
    ON_BN_CLICKED(kAddFunction, OnAddFunction)
    ON_BN_CLICKED(kDeleteFunction, OnDeleteFunction)
    ON_BN_CLICKED(kAddVariable, OnAddVariable)
    ON_BN_CLICKED(kDeleteVariable, OnDeleteVariable)
    ON_LBN_SELCHANGE(kVariables, OnVariableSelect)
    ON_BN_CLICKED(kGlobals, OnGlobals)
    ON_EN_CHANGE(kSource, OnSourceChange)
    ON_BN_CLICKED(kCompile, OnCompile)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CScriptEditor::CScriptEditor() : CPropertyPage(kTemplate) {}

// Like the three getters below, this dereferences the control unchecked, so it may be called only
// while the dialog window exists.
CComboBox& CScriptEditor::ModuleCombo()
{
    return *static_cast<CComboBox*>(GetDlgItem(kModule));
}

CComboBox& CScriptEditor::FunctionCombo()
{
    return *static_cast<CComboBox*>(GetDlgItem(kFunction));
}

CListBox& CScriptEditor::VariableList()
{
    return *static_cast<CListBox*>(GetDlgItem(kVariables));
}

CEdit& CScriptEditor::SourceEdit()
{
    return *static_cast<CEdit*>(GetDlgItem(kSource));
}

// Null when there is no module control, no module is chosen or the chosen one has gone. Don't keep
// the pointer across a dialog or message box; ask again afterwards.
ScriptModule* CScriptEditor::Module()
{
    ModuleControl* modules = ModuleControl::Current();
    return modules && !m_moduleName.IsEmpty() ? modules->FindByName(m_moduleName) : nullptr;
}

ScriptFunction* CScriptEditor::Function()
{
    ScriptModule* module = Module();
    return module && !m_functionName.IsEmpty() ? module->GetFunction(module->FindFunction(m_functionName)) : nullptr;
}

void CScriptEditor::Enable(int id, bool enable)
{
    GetDlgItem(id)->EnableWindow(enable);
}

BOOL CScriptEditor::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetRange32(0, 1);
    return TRUE;
}

BOOL CScriptEditor::OnSetActive()
{
    CPropertyPage::OnSetActive();
    FillModuleCombo(ModuleCombo());
    ModuleCombo().SetCurSel(-1);
    ModuleChanged();
    // Posted rather than called, so the tip comes up after the activation has finished.
    PostMessage(UM_ShowPageTip);
    return TRUE;
}

LRESULT CScriptEditor::OnShowTip(WPARAM, LPARAM)
{
    ShowPageTip(*this, kWelcomeTip);
    return 0;
}

// FALSE keeps this page active.
BOOL CScriptEditor::OnKillActive()
{
    return MayLeaveUncompiled("leave this Editor page");
}

// WM_DESTROY reaches this window before its child controls are destroyed, so the source box can
// still be read here.
void CScriptEditor::OnDestroy()
{
    // The program's end closes the window without asking; what was typed still reaches the function.
    StoreSource();
    CPropertyPage::OnDestroy();
}

bool CScriptEditor::StoreSource()
{
    if (!m_modified)
        return false;
    // Cleared before the lookup, so text whose function has gone is dropped and the user is not
    // asked about it.
    m_modified = false;
    ScriptFunction* function = Function();
    if (!function)
        return false;
    CString text;
    SourceEdit().GetWindowText(text);
    function->SetSource(text);
    return true;
}

// The text is stored before the question, so it is kept whichever way the user answers. With
// nothing newly stored there is no question.
bool CScriptEditor::MayLeaveUncompiled(const char* what)
{
    if (!StoreSource())
        return true;
    CString question = "You haven't compiled the latest changes to this function. Are you sure you want to ";
    question += what;
    question += "?";
    return MessageBox(question, kUncompiledCaption, MB_YESNO | MB_ICONQUESTION) != IDNO;
}

void CScriptEditor::OnModuleChange()
{
    ChangeModule();
}

// The combo box already shows the new choice here, while m_moduleName and m_functionName still
// name the old one. That is why StoreSource(), called through the question, writes to the right
// function, and why a "No" can put the old choice back.
bool CScriptEditor::ChangeModule()
{
    if (!MayLeaveUncompiled("change module")) {
        // The module and the function shown before stay chosen; nothing is reloaded.
        ModuleCombo().SetCurSel(FindExact(ModuleCombo(), m_moduleName));
        return false;
    }
    ModuleChanged();
    return true;
}

void CScriptEditor::ModuleChanged()
{
    Enable(kCompile, false);
    FunctionCombo().ResetContent();
    ScriptModule* module = SelectedModule(ModuleCombo());
    // Must be set before LoadFunction(), which finds the module through this name.
    m_moduleName = module ? module->GetName() : CString();
    Enable(kAddFunction, module != nullptr);
    Enable(kGlobals, module != nullptr);
    Enable(kFunction, module != nullptr);
    if (module)
        module->FillComboBox(FunctionCombo());
    FunctionCombo().SetCurSel(-1);
    LoadFunction();
}

void CScriptEditor::OnFunctionChange()
{
    if (!MayLeaveUncompiled("change function")) {
        FunctionCombo().SetCurSel(FindExact(FunctionCombo(), m_functionName));
        return;
    }
    LoadFunction();
}

// Discards the modified mark without storing, so callers must have stored or given up the old text
// first. With no function selected, or one that is not found, it empties and disables the
// controls.
void CScriptEditor::LoadFunction()
{
    m_modified = false;
    ScriptModule* module = Module();
    const CString name = SelectedText(FunctionCombo());
    // The selection is checked as well as the text, so that an unselected combo box counts as no
    // function.
    ScriptFunction* function = module && FunctionCombo().GetCurSel() >= 0 ? module->GetFunction(module->FindFunction(name)) : nullptr;
    m_functionName = function ? name : CString();
    for (int id : {kSource, kVariables, kAddVariable, kDeleteFunction})
        Enable(id, function != nullptr);
    Enable(kDeleteVariable, false);
    if (!function) {
        SetSource(CString());
        VariableList().ResetContent();
        Enable(kCompile, false);
        return;
    }
    SetSource(function->GetSource());
    FillVariables(*function);
    // Overrides nothing typed: the page has just been loaded, so only the function's own state
    // decides whether compiling is offered.
    Enable(kCompile, !function->IsCompiled());
    // Only the focus, not a selection of the whole text that the next key would replace.
    SourceEdit().SetFocus();
}

// OnSourceChange() ignores changes while m_settingText is set; otherwise loading a function could
// mark it as edited.
void CScriptEditor::SetSource(const CString& text)
{
    m_settingText = true;
    SourceEdit().SetWindowText(text);
    m_settingText = false;
}

void CScriptEditor::FillVariables(ScriptFunction& function)
{
    function.GetLocalVariables()->FillList(VariableList(), false);
    Enable(kDeleteVariable, false);
}

void CScriptEditor::MarkModified()
{
    m_modified = true;
    Enable(kCompile, true);
}

void CScriptEditor::OnSourceChange()
{
    if (!m_settingText)
        MarkModified();
}

void CScriptEditor::OnAddFunction()
{
    ScriptModule* module = Module();
    if (!module)
        return;
    CAddFunctionDlg dialog(this);
    // The dialog lets scripts run, and one may reset the modules: found again after it.
    if (dialog.DoModal() != IDOK || !(module = Module()))
        return;
    const CString name = dialog.m_name;
    // "my func" is refused because FindOneOf finds the blank at index 2; "Start" is refused when
    // the module already has "start".
    if (name.IsEmpty() || name.FindOneOf(" \t\r\n") >= 0 || FindFunctionNoCase(*module, name) >= 0) {
        MessageBox("A function needs a name without blanks that no other function of this module has, in any "
                   "capitals.",
                   "Add Function", MB_OK | MB_ICONSTOP);
        return;
    }
    // Stores the text of the function shown until now, without asking about compiling. It must
    // come before LoadFunction(), which clears m_modified.
    StoreSource();
    module->AddFunction(name);
    module->FillComboBox(FunctionCombo());
    FunctionCombo().SetCurSel(FindExact(FunctionCombo(), name));
    LoadFunction();
    // The skeleton counts as typed: it is stored on the next switch or compile.
    SetSource(name + " <>\r\n  {\r\n  }\r\n");
    // Needed because SetSource() hides its own change from OnSourceChange().
    MarkModified();
}

void CScriptEditor::OnDeleteFunction()
{
    ScriptModule* module = Module();
    if (!module || !Function())
        return;
    if (MessageBox("Once you delete a function, there is no way to undelete it.\n\nAre you sure you want to delete this function?",
                   "Confirm delete", MB_YESNO) != IDYES ||
        !(module = Module()) || !Function())
        return;
    // Removes the selected entry, while the next line removes by m_functionName; LoadFunction()
    // keeps the two the same.
    FunctionCombo().DeleteString(UINT(FunctionCombo().GetCurSel()));
    module->RemoveFunction(module->FindFunction(m_functionName));
    FunctionCombo().SetCurSel(-1);
    // Unsaved text goes with the deleted function.
    m_modified = false;
    LoadFunction();
}

void CScriptEditor::OnAddVariable()
{
    if (!Function())
        return;
    // Found again after the dialog, which lets scripts run.
    if (!AddVariableFromDialog(this, [&] { return Function() ? Function()->GetLocalVariables() : nullptr; },
                               [&](const CString& name) { Function()->AddLocalVariable(name); }))
        return;
    FillVariables(*Function());
    // A changed set of local variables calls for compiling again, just as changed text does.
    MarkModified();
}

void CScriptEditor::OnDeleteVariable()
{
    ScriptFunction* function = Function();
    const int selected = VariableList().GetCurSel();
    // The row serves as index into the definitions, so the list must show them in their own order.
    // With three variables, rows 0 to 2 pass; -1, meaning no selection, does not.
    if (!function || selected < 0 || selected >= function->GetLocalVariables()->GetCount())
        return;
    VariableDefinitions& locals = *function->GetLocalVariables();
    locals.Remove(locals.GetName(selected));
    FillVariables(*function);
    MarkModified();
}

void CScriptEditor::OnVariableSelect()
{
    Enable(kDeleteVariable, VariableList().GetCurSel() >= 0);
}

void CScriptEditor::OnGlobals()
{
    if (ScriptModule* module = Module()) {
        CGlobalsDlg dialog(*module, this);
        dialog.DoModal();
    }
}

void CScriptEditor::OnCompile()
{
    Enable(kCompile, false);
    // Must precede CompileFunction(), which is handed the function and not the text in the edit
    // box.
    StoreSource();
    ScriptModule* module = Module();
    ScriptFunction* function = Function();
    if (!module || !function || !g_scriptGrammar)
        return;
    CString message;
    int position = 0;
    // After an error the compile button stays disabled until the text or variables change or a
    // function is loaded again.
    if (CompileFunction(*module, *function, message, position, static_cast<CProgressCtrl*>(GetDlgItem(kProgress))))
        return;
    MessageBox("An error was detected during compilation:\n\n" + message +
                   "\n\nThe cursor will be placed at the approximate location of the error.",
               "Script compilation error", MB_OK | MB_ICONSTOP);
    SourceEdit().SetFocus();
    // Equal start and end place the cursor without selecting text.
    SourceEdit().SetSel(position, position);
}

// Does nothing before the page's window exists. The module is switched first, since that refills
// the function list searched afterwards.
void CScriptEditor::ShowFunction(int module, const CString& function)
{
    if (!m_hWnd)
        return;
    ModuleCombo().SetCurSel(module);
    // "No" keeps the function shown before, even when it belongs to that module.
    if (!ChangeModule())
        return;
    FunctionCombo().SetCurSel(FindExact(FunctionCombo(), function));
    LoadFunction();
}
