/*
 * Runs the dialog that lists a script module's variables on two sides, those global to the module
 * and those global to the system. Both sides share one set of methods, driven by the control ids
 * in kSides. OnCommand finds the side a notification belongs to and hands it to Add, Delete or
 * ChangeAccess, which look the table up afresh, change it and refill the list through Fill. Fill
 * ends in UpdateButtons, so the buttons follow the selection.
 */
#include "script/GlobalsDlg.h"

#include "base/Resource.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "script/ScriptPageTools.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/ListBox.h"
#include "ui/Static.h"


namespace {

constexpr UINT kTemplate = 147;
constexpr int kModuleName = 1066;

// The ids of the lists and buttons are repeated in kSides, and a change here has to be made there
// too.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 7, 30, 9, "Module:", SS_LEFT},
    {"STATIC", kModuleName, 40, 7, 253, 9, "", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", 0xFFFF, 7, 20, 140, 118, "Global to module", BS_GROUPBOX},
    {"LISTBOX", 1076, 13, 32, 128, 82, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", 1077, 13, 118, 38, 14, "Add", WS_TABSTOP},
    {"BUTTON", 1078, 55, 118, 38, 14, "Del", WS_TABSTOP},
    {"BUTTON", 1088, 97, 118, 44, 14, "Access", WS_TABSTOP},
    {"BUTTON", 0xFFFF, 153, 20, 140, 118, "Global to entire system", BS_GROUPBOX},
    {"LISTBOX", 1084, 159, 32, 128, 82, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", 1085, 159, 118, 38, 14, "Add", WS_TABSTOP},
    {"BUTTON", 1086, 201, 118, 38, 14, "Del", WS_TABSTOP},
    {"BUTTON", 1087, 243, 118, 44, 14, "Access", WS_TABSTOP},
    {"BUTTON", IDOK, 243, 146, 50, 14, "Close", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 300, 167,
                             "Global variables", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// The index is the access level. The texts also serve as data, since ChangeAccess finds the level
// by comparing the button's caption with them.
const char* const kLevelNames[] = {"Read", "ModW", "AnyW"};

}  // namespace

// The columns are list, add, delete and access ids, then whether the side is system-wide. The ids
// must not overlap, as OnCommand takes the first side that matches.
const CGlobalsDlg::Side CGlobalsDlg::kSides[2] = {
    {1076, 1077, 1078, 1088, false},
    {1084, 1085, 1086, 1087, true},
};

CGlobalsDlg::CGlobalsDlg(ScriptModule& module, CWnd* parent)
    : CDialog(kTemplate, parent), m_moduleId(module.GetId())
{
}

BOOL CGlobalsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // When the module is already gone the name stays blank and Fill leaves both lists empty.
    if (ScriptModule* module = Module())
        SetDlgItemText(kModuleName, module->GetName());
    for (const Side& side : kSides)
        Fill(side, -1);
    return TRUE;
}

ScriptModule* CGlobalsDlg::Module()
{
    ModuleControl* modules = ModuleControl::Current();
    return modules ? modules->FindById(m_moduleId) : nullptr;
}

VariableDefinitions* CGlobalsDlg::Table(const Side& side)
{
    ScriptModule* module = Module();
    if (!module)
        return nullptr;
    return side.systemWide ? module->GetGlobalVariables() : module->GetModuleVariables();
}

// A select of -1 leaves no line chosen. The selection must be set before UpdateButtons, which
// reads it back from the list.
void CGlobalsDlg::Fill(const Side& side, int select)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(side.list));
    list->ResetContent();
    if (VariableDefinitions* table = Table(side))
        table->FillList(*list, true);
    list->SetCurSel(select);
    UpdateButtons(side);
}

void CGlobalsDlg::UpdateButtons(const Side& side)
{
    const int selected = static_cast<CListBox*>(GetDlgItem(side.list))->GetCurSel();
    GetDlgItem(side.del)->EnableWindow(selected >= 0);
    GetDlgItem(side.access)->EnableWindow(selected >= 0);
    const VariableDefinitions* table = Table(side);
    if (selected < 0 || !table)
        return;
    // The caption names the level a click gives: the next one round, AnyW only system-wide.
    const int access = table->GetAccess(selected);
    // System-wide the levels go 0, 1, 2 and back to 0; for the module side 0 goes to 1 and any
    // other level to 0. A system-wide variable at level 1 therefore shows "AnyW".
    const int next = side.systemWide ? (access + 1) % 3 : access == 0 ? 1 : 0;
    SetDlgItemText(side.access, kLevelNames[next]);
}

BOOL CGlobalsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (const Side& side : kSides) {
        if (id != side.list && id != side.add && id != side.del && id != side.access)
            continue;
        // Tested before any handler runs, because the function that Add passes on uses Module()
        // and Table() without a null check.
        if (!Module()) {
            // Uninstalled meanwhile: nothing left to show.
            EndDialog(IDCANCEL);
            return TRUE;
        }
        if (id == side.list && code == LBN_SELCHANGE)
            UpdateButtons(side);
        else if (id == side.add && code == BN_CLICKED)
            Add(side);
        else if (id == side.del && code == BN_CLICKED)
            Delete(side);
        else if (id == side.access && code == BN_CLICKED)
            ChangeAccess(side);
        else
            continue;
        // Reached only after one of the four actions; other notifications from these controls go
        // on to the base class.
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CGlobalsDlg::Add(const Side& side)
{
    // The table is passed as a function and not as a pointer, so it is looked up again at each use
    // and a module reload in between leaves no stale pointer.
    if (AddVariableFromDialog(this, [&] { return Table(side); },
                              [&](const CString& name) { Table(side)->Add(name, Module()->NextVariableId()); }))
        Fill(side, -1);
}

void CGlobalsDlg::Delete(const Side& side)
{
    // The line's index names the variable: the list holds the table in its order.
    const int selected = static_cast<CListBox*>(GetDlgItem(side.list))->GetCurSel();
    // The table may have shrunk since the list was filled, so the index is checked against its
    // present count.
    VariableDefinitions* table = Table(side);
    if (selected < 0 || !table || selected >= table->GetCount())
        return;
    table->Remove(table->GetName(selected));
    Fill(side, -1);
}

void CGlobalsDlg::ChangeAccess(const Side& side)
{
    const int selected = static_cast<CListBox*>(GetDlgItem(side.list))->GetCurSel();
    VariableDefinitions* table = Table(side);
    if (selected < 0 || !table || selected >= table->GetCount())
        return;
    // The level is taken from the caption, so the click gives what the button showed: "ModW" sets
    // level 1.
    CString caption;
    GetDlgItemText(side.access, caption);
    for (int level = 0; level < 3; ++level) {
        if (caption == kLevelNames[level])
            table->SetAccess(table->GetName(selected), level);
    }
    // Keeps the line selected, so repeated clicks step the same variable through its levels.
    Fill(side, selected);
}
