/*
 * Shows the DCC controller's settings for receiving files and writes each change straight back to
 * g_dccControl. OnSetActive reloads everything when the page comes up, ending in OnPlugInSelected
 * and OnTypeSelected, which set the fields and buttons for the current selection. A row of the
 * type list serves as the rule's index in the controller, and a row of either plug-in list as the
 * plug-in's index, so handlers that add or remove entries must keep the lists in step. Handlers
 * that open a modal dialog test the window again afterwards, since it may have been destroyed
 * meanwhile.
 */
#include "dialogs/PrefsDCC.h"

#include "base/Resource.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCPlugIn.h"
#include "dialogs/AddFiletypeDlg.h"
#include "script/ScriptModules.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "windows/OneShotDialog.h"

namespace {

constexpr int kHelp = 1002;
constexpr UINT kTip = 61226;
constexpr DWORD kRadio = WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDropList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// Used as the default extension and to complete the chosen path; OnInstall's filter text spells it
// out again, so both must change together.
constexpr const char* kPlugInExtension = "KestrinDCCPlugIn";

using P = CPrefsDCC;
// WS_GROUP starts a radio group, and automatic radio buttons clear only the others in their own
// group. The receipt and acceptance choices form one group each. The three action buttons each
// stand alone, as the fields between them carry WS_GROUP too, so OnTypeSelected has to uncheck the
// other two.
const DialogItemTemplate kItems[] = {
    {"BUTTON", 0xFFFF, 6, 2, 110, 50, "Allow file receipt", BS_GROUPBOX},
    {"BUTTON", P::kAllowYes, 12, 14, 100, 10, "Yes", kRadio | WS_GROUP},
    {"BUTTON", P::kAllowNo, 12, 26, 100, 10, "No", kRadio},
    {"BUTTON", P::kAllowFriends, 12, 38, 100, 10, "Only from friends", kRadio},
    {"BUTTON", 0xFFFF, 120, 2, 218, 50, "Without asking, accept files from", BS_GROUPBOX | WS_GROUP},
    {"BUTTON", P::kAcceptNobody, 126, 14, 200, 10, "Nobody, always ask (recommended)", kRadio | WS_GROUP},
    {"BUTTON", P::kAcceptFriends, 126, 26, 200, 10, "Friends", kRadio},
    {"BUTTON", P::kAcceptEverybody, 126, 38, 200, 10, "Everybody (not advised)", kRadio},
    {"BUTTON", 0xFFFF, 6, 54, 110, 128, "File types", BS_GROUPBOX | WS_GROUP},
    {"LISTBOX", P::kTypes, 12, 64, 98, 94, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", P::kAddType, 12, 162, 46, 14, "Add...", kButton},
    {"BUTTON", P::kDeleteType, 64, 162, 46, 14, "Delete", kButton | WS_DISABLED},
    {"BUTTON", 0xFFFF, 120, 54, 218, 86, "Selected filetype", BS_GROUPBOX},
    {"BUTTON", P::kSaveToFolder, 126, 64, 200, 10, "Save file to folder:", kRadio | WS_GROUP | WS_DISABLED},
    {"EDIT", P::kFolder, 136, 75, 196, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED | WS_GROUP},
    {"BUTTON", P::kViewWith, 126, 90, 200, 10, "Save file, then view it with:", kRadio | WS_GROUP | WS_DISABLED},
    {"EDIT", P::kHelper, 136, 101, 150, 12, "", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED | WS_GROUP},
    {"BUTTON", P::kSetHelper, 290, 100, 42, 14, "Set", kButton | WS_DISABLED},
    {"BUTTON", P::kUsePlugIn, 126, 118, 106, 10, "Use plug-in to handle file:", kRadio | WS_GROUP | WS_DISABLED},
    {"COMBOBOX", P::kTypePlugIn, 236, 116, 96, 80, "", kDropList | WS_DISABLED | WS_GROUP},
    {"BUTTON", 0xFFFF, 120, 142, 218, 40, "Filetype plug-ins", BS_GROUPBOX},
    {"COMBOBOX", P::kPlugIns, 126, 156, 86, 80, "", kDropList},
    {"BUTTON", P::kInstall, 216, 155, 38, 14, "Install...", kButton},
    {"BUTTON", P::kSetup, 256, 155, 36, 14, "Setup...", kButton | WS_DISABLED},
    {"BUTTON", P::kRemove, 294, 155, 38, 14, "Remove", kButton | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_DCC", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Files", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CPrefsDCC::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

// The two ranges need consecutive ids: 1130 to 1132 and 1125 to 1127. The action buttons are 1129,
// 1134 and 1135, and a range over them would also take in the receipt choices, so each has its own
// entry.
BEGIN_MESSAGE_MAP(CPrefsDCC, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, CPrefsDCC::kAllowYes, CPrefsDCC::kAllowFriends, OnAllow)
    ON_CONTROL_RANGE(BN_CLICKED, CPrefsDCC::kAcceptNobody, CPrefsDCC::kAcceptEverybody, OnAccept)
    ON_BN_CLICKED(CPrefsDCC::kSaveToFolder, OnActionFolder)
    ON_BN_CLICKED(CPrefsDCC::kViewWith, OnActionHelper)
    ON_BN_CLICKED(CPrefsDCC::kUsePlugIn, OnActionPlugIn)
    ON_LBN_SELCHANGE(CPrefsDCC::kTypes, OnTypeSelected)
    ON_EN_CHANGE(CPrefsDCC::kFolder, OnFolderChange)
    ON_CBN_SELCHANGE(CPrefsDCC::kTypePlugIn, OnTypePlugIn)
    ON_BN_CLICKED(CPrefsDCC::kSetHelper, OnSetHelper)
    ON_BN_CLICKED(CPrefsDCC::kAddType, OnAddType)
    ON_BN_CLICKED(CPrefsDCC::kDeleteType, OnDeleteType)
    ON_CBN_SELCHANGE(CPrefsDCC::kPlugIns, OnPlugInSelected)
    ON_BN_CLICKED(CPrefsDCC::kInstall, OnInstall)
    ON_BN_CLICKED(CPrefsDCC::kSetup, OnSetup)
    ON_BN_CLICKED(CPrefsDCC::kRemove, OnRemove)
END_MESSAGE_MAP()

CPrefsDCC::CPrefsDCC() : CPropertyPage(kTemplate) {}

void CPrefsDCC::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kTypes, m_types);
    DDX_Control(dx, kTypePlugIn, m_typePlugIn);
    DDX_Control(dx, kPlugIns, m_plugIns);
}

void CPrefsDCC::Enable(int id, BOOL on)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(on);
}

BOOL CPrefsDCC::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Messages can run while the tip is up, so the controller is fetched and the window tested
    // only after it.
    COneShotDialog(kTip, this).DoModal();
    CDCCControl* dcc = g_dccControl;
    if (!dcc || !::IsWindow(m_hWnd))
        return TRUE;
    // The controller's number is the offset from the first id: GetAllow() 2 gives 1132, only from
    // friends; GetAutomatic() 0 gives 1125, nobody. OnAllow and OnAccept subtract the same base.
    CheckRadioButton(kAllowYes, kAllowFriends, kAllowYes + dcc->GetAllow());
    CheckRadioButton(kAcceptNobody, kAcceptEverybody, kAcceptNobody + dcc->GetAutomatic());
    m_types.ResetContent();
    for (int i = 0; i < dcc->GetTypeCount(); ++i)
        m_types.AddString(dcc->GetTypeName(i));
    FillPlugIns();
    m_plugIns.SetCurSel(dcc->GetPlugInCount() ? 0 : -1);
    // Selecting by code sends no notification, so both handlers are called directly. The type list
    // was refilled and has no selection, which leaves the rule fields blank and disabled.
    OnPlugInSelected();
    OnTypeSelected();
    return TRUE;
}

// Fills both plug-in lists in the controller's order, so a row means the same plug-in in each.
// Emptying them drops their selections; callers choose a row again and run OnPlugInSelected and
// OnTypeSelected.
void CPrefsDCC::FillPlugIns()
{
    m_plugIns.ResetContent();
    m_typePlugIn.ResetContent();
    for (int p = 0; g_dccControl && p < g_dccControl->GetPlugInCount(); ++p)
        if (CDCCPlugIn* plugIn = g_dccControl->GetPlugIn(p)) {
            m_plugIns.AddString(plugIn->GetName());
            m_typePlugIn.AddString(plugIn->GetName());
        }
}

void CPrefsDCC::OnAllow(UINT id)
{
    if (g_dccControl)
        g_dccControl->SetAllow(int(id) - kAllowYes);
}

void CPrefsDCC::OnAccept(UINT id)
{
    if (g_dccControl)
        g_dccControl->SetAutomatic(int(id) - kAcceptNobody);
}

void CPrefsDCC::OnTypeSelected()
{
    const int rule = m_types.GetCurSel();
    CDCCControl* dcc = g_dccControl;
    const bool selected = rule >= 0 && dcc && rule < dcc->GetTypeCount();
    int action = -1;
    // SetDlgItemText makes the folder field send EN_CHANGE; the flag stops OnFolderChange from
    // storing the text being loaded as if it had been typed.
    m_filling = true;
    if (selected) {
        action = dcc->GetTypeAction(rule);
        m_typePlugIn.SetCurSel(dcc->FindTypePlugIn(rule));
        SetDlgItemText(kFolder, dcc->GetTypeFolder(rule));
        SetDlgItemText(kHelper, dcc->GetTypeHelper(rule));
    } else {
        SetDlgItemText(kFolder, "");
        SetDlgItemText(kHelper, "");
        m_typePlugIn.SetCurSel(-1);
    }
    m_filling = false;
    // One by one: the receipt switches have ids between these three.
    const int actions[] = {kSaveToFolder, kViewWith, kUsePlugIn};
    // With no rule, action is -1 and matches none of 0, 1 and 2, so all three end up unchecked.
    for (int a = 0; a < 3; ++a)
        CheckDlgButton(actions[a], a == action ? BST_CHECKED : BST_UNCHECKED);
    // The first rule, the one for every other file, stays.
    Enable(kDeleteType, selected && rule > 0);
    for (int id : {kSaveToFolder, kViewWith, kUsePlugIn, kFolder})
        Enable(id, selected);
    // The helper belongs to action 1 and the plug-in choice to action 2, while the folder can be
    // edited whichever action is chosen.
    Enable(kHelper, selected && action == 1);
    Enable(kSetHelper, selected && action == 1);
    Enable(kTypePlugIn, selected && action == 2);
}

void CPrefsDCC::OnActionFolder()
{
    OnAction(0);
}

void CPrefsDCC::OnActionHelper()
{
    OnAction(1);
}

void CPrefsDCC::OnActionPlugIn()
{
    OnAction(2);
}

void CPrefsDCC::OnAction(int action)
{
    const int rule = m_types.GetCurSel();
    if (rule < 0 || !g_dccControl)
        return;
    g_dccControl->SetTypeAction(rule, action);
    // Reloads the rule so that the old button is unchecked and the fields of the new action become
    // usable.
    OnTypeSelected();
}

void CPrefsDCC::OnFolderChange()
{
    const int rule = m_types.GetCurSel();
    if (m_filling || rule < 0 || !g_dccControl)
        return;
    CString folder;
    GetDlgItemText(kFolder, folder);
    g_dccControl->SetTypeFolder(rule, folder);
}

void CPrefsDCC::OnTypePlugIn()
{
    const int rule = m_types.GetCurSel();
    const int plugIn = m_typePlugIn.GetCurSel();
    if (rule >= 0 && plugIn >= 0 && g_dccControl)
        g_dccControl->SetTypePlugIn(rule, plugIn);
}

void CPrefsDCC::OnSetHelper()
{
    // Linux programs carry no extension: all files are offered beside the Windows kind.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "Helper programs (*.exe)|*.exe|All files (*)|*||", this);
    dialog.m_ofn.lpstrTitle = "Select program";
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    // Read after the dialog, so the path goes to the rule selected now; without one it is dropped.
    const int rule = m_types.GetCurSel();
    if (rule < 0 || !g_dccControl)
        return;
    g_dccControl->SetTypeHelper(rule, dialog.GetPathName());
    SetDlgItemText(kHelper, dialog.GetPathName());
}

void CPrefsDCC::OnAddType()
{
    CAddFiletypeDlg dialog(this);
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd) || !g_dccControl)
        return;
    // Trimmed first, so a pattern of blanks counts as empty and adds no rule.
    dialog.m_pattern.TrimLeft();
    dialog.m_pattern.TrimRight();
    if (dialog.m_pattern.IsEmpty())
        return;
    g_dccControl->AddType(dialog.m_pattern);
    // The list is unsorted, so AddString puts the pattern last and returns its row: the fourth
    // type gets row 3. That row has to be the new rule's index for the fields to show the right
    // rule.
    m_types.SetCurSel(m_types.AddString(dialog.m_pattern));
    OnTypeSelected();
}

void CPrefsDCC::OnDeleteType()
{
    const int rule = m_types.GetCurSel();
    if (rule <= 0 || !g_dccControl)
        return;
    g_dccControl->RemoveType(rule);
    // Rule and row must go together, or the rows after this one would stand for the wrong rules.
    m_types.DeleteString(UINT(rule));
    m_types.SetCurSel(-1);
    OnTypeSelected();
}

void CPrefsDCC::OnPlugInSelected()
{
    const int p = m_plugIns.GetCurSel();
    CDCCPlugIn* plugIn = p >= 0 && g_dccControl ? g_dccControl->GetPlugIn(p) : nullptr;
    // A plug-in without a "Setup" export has nothing to set up.
    Enable(kSetup, plugIn && plugIn->HasSetup());
    Enable(kRemove, plugIn != nullptr);
}

void CPrefsDCC::OnInstall()
{
    CFileDialog dialog(TRUE, kPlugInExtension, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "Kestrin DCC plug-ins (*.KestrinDCCPlugIn)|*.KestrinDCCPlugIn||", this);
    dialog.m_ofn.lpstrTitle = "Select plug-in";
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd) || !g_dccControl)
        return;
    if (!g_dccControl->InstallPlugIn(CScriptModules::CompleteExtension(dialog.GetPathName(), kPlugInExtension)) ||
        !::IsWindow(m_hWnd))
        return;
    FillPlugIns();
    m_plugIns.SetCurSel(m_plugIns.GetCount() - 1);
    OnPlugInSelected();
    // The plug-in brings rules of its own.
    m_types.ResetContent();
    for (int i = 0; i < g_dccControl->GetTypeCount(); ++i)
        m_types.AddString(g_dccControl->GetTypeName(i));
    OnTypeSelected();
}

void CPrefsDCC::OnSetup()
{
    const int p = m_plugIns.GetCurSel();
    if (CDCCPlugIn* plugIn = p >= 0 && g_dccControl ? g_dccControl->GetPlugIn(p) : nullptr)
        plugIn->Setup();
}

void CPrefsDCC::OnRemove()
{
    const int p = m_plugIns.GetCurSel();
    if (p < 0 || !g_dccControl)
        return;
    // While the question is open the controller may change, so p is compared with the plug-in
    // count again before it is used; any answer but Yes leaves everything as it is.
    if (MessageBox("Removing the plug-in will not delete it from disk (so you can get it back by re-installing it if "
                   "necessary) but all filetypes currently using this plug-in will save to disk instead after "
                   "removal.\n\nAre you sure you want to remove this plug-in?",
                   "Plug-in removal", MB_YESNO) != IDYES ||
        !::IsWindow(m_hWnd) || !g_dccControl || p >= g_dccControl->GetPlugInCount())
        return;
    g_dccControl->RemovePlugIn(p);
    FillPlugIns();
    // With no plug-ins left this is -1, which selects nothing, and OnPlugInSelected then disables
    // Setup and Remove.
    m_plugIns.SetCurSel(m_plugIns.GetCount() - 1);
    OnPlugInSelected();
    // Deselects the rule so the page does not go on showing one as it was before the removal;
    // selecting it again reads the current values.
    m_types.SetCurSel(-1);
    OnTypeSelected();
}
